#pragma once

#include <QSizeF>
#include <optional>

namespace korvel {

// The content size of the program's active window (the prompt sheet while
// it has the focus), or nothing when another program is active.
std::optional<QSizeF> keyWindowContentSize();

} // namespace korvel
