/*
 * Copies the application's font and changes only pixel size and weight, so family and style still
 * follow the application.
 */
#include "ui/SystemFont.h"

#include <QGuiApplication>

namespace korvel {

namespace {

constexpr int kCaptionSize = 10;

} // namespace

QFont SystemFont::of(int pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont SystemFont::caption()
{
    return of(kCaptionSize);
}

} // namespace korvel
