#pragma once

#include "document/BinaryFileData.h"
#include "document/KorvelElement.h"

#include <QList>
#include <optional>

namespace korvel {

// Elements on the system clipboard, as a compact JSON array of element
// objects under the program's own type, so they travel between windows and
// runs. The embedded images they name travel beside them under a second
// type, as a document's "files" object, so that a window lacking them can
// still show the pictures. Anything may sit under either type, so reading
// is strict.
namespace ElementPasteboard {

inline constexpr const char* mimeType = "com.plumeboard.elements";
inline constexpr const char* filesMimeType = "com.plumeboard.files";

// Replaces the clipboard's contents with `elements` and the records of
// `files` that they name; false, leaving the clipboard as it was, when the
// elements cannot be encoded.
bool write(const QList<KorvelElement>& elements, const FileMap& files = {});
// The elements on the clipboard, or nothing when there is no data of the
// type or it is not an array of valid element objects.
std::optional<QList<KorvelElement>> read();
// The embedded files on the clipboard; empty when there are none or they
// do not read as a document's files.
FileMap readFiles();

} // namespace ElementPasteboard
} // namespace korvel
