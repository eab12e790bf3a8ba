/*
 * Fills a strip across the widget, shortened by the inset at each end, reading the theme colour
 * afresh at each paint.
 */
#include "ui/Hairline.h"

#include "ui/Color.h"

#include <QPainter>

namespace korvel {

Hairline::Hairline(int inset, QWidget* parent)
    : QWidget(parent)
    , m_inset(inset)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect().adjusted(m_inset, 0, -m_inset, 0), Color::themeBorderLight().current());
}

} // namespace korvel
