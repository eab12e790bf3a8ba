#pragma once

#include "document/KorvelElement.h"

#include <QList>
#include <optional>

namespace korvel {

// Elements on the system clipboard, as a compact JSON array of element
// objects under the program's own type, so they travel between windows and
// runs. Anything may sit under that type, so reading is strict.
namespace ElementPasteboard {

inline constexpr const char* mimeType = "com.plumeboard.elements";

// Replaces the clipboard's contents; false, leaving them as they were, when
// the elements cannot be encoded.
bool write(const QList<KorvelElement>& elements);
// The elements on the clipboard, or nothing when there is no data of the
// type or it is not an array of valid element objects.
std::optional<QList<KorvelElement>> read();

} // namespace ElementPasteboard
} // namespace korvel
