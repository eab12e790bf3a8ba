#include "ui/FloatingCard.h"

#include "ui/CardInterior.h"
#include "ui/Color.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace korvel {

FloatingCard::FloatingCard(Shadow shadow, QWidget* parent)
    : QWidget(parent)
    , m_shadow(radius, shadow.opacity, shadow.blur, shadow.offsetY)
    , m_interior(new CardInterior(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

CanvasView::Shadow FloatingCard::shadow()
{
    return m_shadow.castBy(geometry(), devicePixelRatioF());
}

void FloatingCard::paintBody(QPainter& painter, QSize size, const QColor& fill, const QColor& border)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(card, radius, radius);
}

void FloatingCard::paintEvent(QPaintEvent* event)
{
    const QColor fill = Color::themeCard().current();
    const QColor border = Color::themeBorderLight().current();
    const qreal ratio = devicePixelRatioF();
    const QPixmap& body = m_body.picture({fill, border}, size(), ratio,
                                         [&](QPainter& painter) { paintBody(painter, size(), fill, border); });
    // Only the asked-for rectangles: a pan step repaints the card's thin rim, and
    // a copy of the whole picture through that clip costs what the picture
    // covers.
    QPainter painter(this);
    for (const QRect& rect : event->region())
        painter.drawPixmap(rect, body, QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
}

void FloatingCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_interior->fit(size(), radius);
}

bool FloatingCard::event(QEvent* event)
{
    // Also while the window is not shown yet: a card hidden before then
    // casts no shadow.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        emit shownChanged();
    return QWidget::event(event);
}

} // namespace korvel
