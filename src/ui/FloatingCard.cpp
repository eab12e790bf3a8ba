#include "ui/FloatingCard.h"

#include "ui/CardShadow.h"
#include "ui/Color.h"

#include <QPainter>
#include <QPainterPath>

namespace korvel {

FloatingCard::FloatingCard(Shadow shadow, QWidget* parent)
    : QWidget(parent)
    , m_shadow(new CardShadow(radius, shadow.opacity, shadow.blur, shadow.offsetY, parent))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

void FloatingCard::place(const QRect& geometry)
{
    setGeometry(geometry);
    m_shadow->follow(geometry);
    m_shadow->stackUnder(this);
}

void FloatingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Color::themeBorderLight().current(), 1));
    painter.setBrush(Color::themeCard().current());
    painter.drawRoundedRect(card, radius, radius);
}

void FloatingCard::showEvent(QShowEvent* event)
{
    m_shadow->show();
    QWidget::showEvent(event);
}

void FloatingCard::hideEvent(QHideEvent* event)
{
    m_shadow->hide();
    QWidget::hideEvent(event);
}

} // namespace korvel
