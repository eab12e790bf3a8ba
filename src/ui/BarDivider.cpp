/*
 * Fills a widget fixed at one pixel thick with a colour resolved at each paint.
 */
#include "ui/BarDivider.h"

#include <QPainter>

namespace korvel {

BarDivider::BarDivider(std::optional<int> height, const Color& colour, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
{
    if (height)
        setFixedSize(1, *height);
    else
        setFixedHeight(1);
    // Presses on the line go to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BarDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_colour.current());
}

} // namespace korvel
