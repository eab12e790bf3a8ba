#pragma once

#include <QFont>

namespace korvel {

// The interface font at the sizes the views give in points, which are
// logical pixels here.
namespace SystemFont {

QFont of(int pixelSize, QFont::Weight weight = QFont::Normal);
// The caption text style: small secondary texts.
QFont caption();

} // namespace SystemFont
} // namespace korvel
