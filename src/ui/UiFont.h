#pragma once

#include <QFont>

namespace korvel {

// The system font at `pixelSize` logical pixels and the given weight.
QFont uiFont(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace korvel
