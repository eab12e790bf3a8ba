/*
 * Paints a coloured circle through a cached picture; setting a different colour schedules the
 * repaint that asks for the new one.
 */
#include "ui/StatusDot.h"

#include <QPainter>

namespace korvel {

StatusDot::StatusDot(int diameter, QWidget* parent)
    : QWidget(parent)
    , m_colour(Color::themeSuccess())
{
    setFixedSize(diameter, diameter);
}

void StatusDot::setColour(const Color& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void StatusDot::paintEvent(QPaintEvent*)
{
    // The theme colour is resolved at each paint, and the result is part of what the picture is
    // requested by.
    const QColor fill = m_colour.current();
    const QPixmap& picture = m_picture.picture(fill, size(), devicePixelRatioF(), [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
    });
    QPainter(this).drawPixmap(QPointF(0, 0), picture);
}

} // namespace korvel
