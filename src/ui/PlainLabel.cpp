/*
 * Configures a label once, at construction: the plain format is set before the text, and the
 * colour is resolved just then.
 */
#include "ui/PlainLabel.h"

#include "ui/UiFont.h"
#include "ui/WidgetColors.h"

namespace korvel {

PlainLabel::PlainLabel(const QString& text, int pixelSize, QFont::Weight weight, const Color& colour,
                       QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFont(uiFont(pixelSize, weight));
    setTextColor(*this, colour.current());
    setText(text);
}

} // namespace korvel
