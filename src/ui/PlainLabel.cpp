#include "ui/PlainLabel.h"

namespace korvel {

PlainLabel::PlainLabel(const QString& text, int pixelSize, QFont::Weight weight, const Color& colour,
                       QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    setFont(f);
    setColour(colour);
    setText(text);
}

void PlainLabel::setColour(const Color& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour.current());
    setPalette(p);
}

} // namespace korvel
