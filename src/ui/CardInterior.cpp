#include "ui/CardInterior.h"

#include "ui/Color.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace korvel {

CardInterior::CardInterior(QWidget* card)
    : QWidget(card)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    lower();
}

void CardInterior::fit(QSize size, double radius)
{
    // Two points from the top and bottom keep clear of the border's
    // antialiased inner edge at any device pixel ratio.
    const int r = int(std::ceil(radius));
    setGeometry(QRect(QPoint(0, 0), size).adjusted(r, 2, -r, -2));
}

void CardInterior::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), Color::themeCard().current());
}

} // namespace korvel
