#include "ui/FloatingCard.h"

#include "ui/Color.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace korvel {

FloatingCard::FloatingCard(Shadow shadow, QWidget* parent)
    : QWidget(parent)
    , m_shadow(radius, shadow.opacity, shadow.blur, shadow.offsetY)
{
    refreshShape();
}

bool FloatingCard::isMasked() const
{
    // At a ratio that is not whole the card's edges fall between device
    // pixels, which the card cannot paint opaque: it then paints its whole
    // rectangle over the canvas, as any translucent widget.
    const qreal ratio = devicePixelRatioF();
    return ratio == std::floor(ratio);
}

void FloatingCard::refreshShape()
{
    const bool masked = isMasked();
    setAttribute(Qt::WA_OpaquePaintEvent, masked);
    if (masked)
        setMask(opaqueArea(size()));
    else
        clearMask();
}

CanvasView::Shadow FloatingCard::shadow()
{
    // Unmasked, the card's edge pixels blend over the shadow.
    const QRegion hidden = isMasked() ? opaqueArea(size()) : opaqueArea(size() - QSize(2, 2)).translated(1, 1);
    return m_shadow.castBy(geometry(), hidden, devicePixelRatioF());
}

CanvasView::Shadow FloatingCard::rim()
{
    const QRegion area = isMasked() ? QRegion(rect()) - opaqueArea(size()) : QRegion();
    return {pos(), body().toImage(), area.translated(pos())};
}

void FloatingCard::paintBody(QPainter& painter, QSize size, const QColor& fill, const QColor& border)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(card, radius, radius);
}

QRegion FloatingCard::opaqueArea(QSize size)
{
    // The body's edge runs half a point inside the widget: its arcs end
    // half a point past `radius`, and within `corner` of the corners they
    // only antialias. The corner square at `inset` from both edges lies
    // clear of the rounded edge's antialiasing, with a point to spare, and
    // holds the buttons the bars put there.
    const double centre = radius + 0.5;
    const int corner = int(std::ceil(centre));
    const int inset = int(std::ceil(centre - radius / std::sqrt(2.0))) + 1;
    const QRect whole(QPoint(0, 0), size);
    return QRegion(whole.adjusted(corner, 0, -corner, 0)) + QRegion(whole.adjusted(0, corner, 0, -corner))
        + QRegion(whole.adjusted(inset, inset, -inset, -inset));
}

const QPixmap& FloatingCard::body()
{
    const QColor fill = Color::themeCard().current();
    const QColor border = Color::themeBorderLight().current();
    return m_body.picture({fill, border}, size(), devicePixelRatioF(),
                          [&](QPainter& painter) { paintBody(painter, size(), fill, border); });
}

void FloatingCard::paintEvent(QPaintEvent* event)
{
    const QPixmap& picture = body();
    const qreal ratio = picture.devicePixelRatio();
    // Only the asked-for rectangles; within the mask the body is opaque and
    // is copied rather than blended.
    QPainter painter(this);
    if (isMasked())
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : event->region() - paintedByChildren())
        painter.drawPixmap(rect, picture, QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
}

void FloatingCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshShape();
}

bool FloatingCard::event(QEvent* event)
{
    // Also while the window is not shown yet: a card hidden before then
    // casts no shadow.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        emit shownChanged();
    // The pixel ratio may differ once shown or on another screen.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        refreshShape();
    return QWidget::event(event);
}

} // namespace korvel
