#pragma once

#include <QString>
#include <optional>

namespace korvel {

// The share id a "korvel://open?id=…" link names: the value of its first
// "id" query item, percent-decoded. Nothing for any other link, for one whose
// first "id" is empty, or for one that does not parse. The scheme and the
// host must read exactly "korvel" and "open" as written, so they are checked
// on the text itself: the URL parser lower-cases both.
std::optional<QString> sharedDrawingId(const QString& link);

} // namespace korvel
