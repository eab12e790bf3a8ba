/*
 * Starts from the application font, so its family and other attributes carry over.
 */
#include "ui/UiFont.h"

#include <QGuiApplication>

namespace korvel {

QFont uiFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace korvel
