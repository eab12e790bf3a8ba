#pragma once

#include <QFont>
#include <QString>

class QLabel;

namespace korvel {

class Color;

// A plain-text label in the interface font at `pixelSize`, whose colour
// follows the application's appearance.
QLabel* themedLabel(const QString& text, int pixelSize, const Color& color, QFont::Weight weight = QFont::Normal);

} // namespace korvel
