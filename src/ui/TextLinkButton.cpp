/*
 * Paints the button's text centred in its rectangle, without frame or background. The size hint
 * measures the same font and text that paintEvent draws, and the colour is resolved at each paint.
 */
#include "ui/TextLinkButton.h"

#include <QPainter>

namespace korvel {

TextLinkButton::TextLinkButton(const QString& text, const QFont& font, Color color, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
{
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
}

QSize TextLinkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

void TextLinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_color.current());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace korvel
