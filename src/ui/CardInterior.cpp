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
    // Two points from the edges keep clear of the border's antialiased inner
    // edge at any device pixel ratio; the rounded corners stay out of it, so
    // a pan repaints under the card only its rim and its corners.
    const int r = int(std::ceil(radius));
    const QRect inner = QRect(QPoint(0, 0), size).adjusted(2, 2, -2, -2);
    setGeometry(inner);
    const QRect across = inner.adjusted(r - 2, 0, 2 - r, 0);
    const QRect down = inner.adjusted(0, r - 2, 0, 2 - r);
    setMask((QRegion(across) + QRegion(down)).translated(-inner.topLeft()));
}

void CardInterior::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& rect : event->region())
        painter.fillRect(rect, Color::themeCard().current());
}

} // namespace korvel
