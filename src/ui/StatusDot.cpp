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
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour.current());
    painter.drawEllipse(QRectF(rect()));
}

} // namespace korvel
