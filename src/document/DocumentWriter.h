#pragma once

#include "document/JsonTextWriter.h"
#include "document/KorvelFile.h"

#include <QByteArray>
#include <optional>

namespace korvel {

// Writes documents and element lists as pretty-printed JSON with sorted keys
// and slashes escaped as "\/". Writing fails, returning nothing, when any
// number is not finite.
namespace DocumentWriter {

std::optional<QByteArray> write(const KorvelFile& file);
// A JSON array of element objects, pretty-printed like a document or compact.
std::optional<QByteArray> writeElements(const QList<KorvelElement>& elements,
                                        JsonTextWriter::Layout layout = JsonTextWriter::Layout::pretty);
// A map of embedded files, as a document's "files" object.
std::optional<QByteArray> writeFiles(const FileMap& files,
                                     JsonTextWriter::Layout layout = JsonTextWriter::Layout::pretty);

} // namespace DocumentWriter
} // namespace korvel
