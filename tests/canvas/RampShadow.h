#pragma once

#include "canvas/CanvasView.h"

#include <QLinearGradient>
#include <QPainter>

namespace korvel::test {

// A translucent picture of `size`, darker towards its right and bottom, at
// the pixel ratio `ratio`, as a shadow standing at `at` colouring `area`.
inline CanvasView::Shadow rampShadow(QPoint at, QSize size, const QRegion& area, qreal ratio)
{
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QLinearGradient ramp(QPointF(0, 0), QPointF(size.width(), size.height()));
    ramp.setColorAt(0, QColor(0, 0, 0, 3));
    ramp.setColorAt(1, QColor(40, 0, 90, 200));
    painter.fillRect(QRect(QPoint(0, 0), size), ramp);
    painter.end();
    return {at, picture, area};
}

} // namespace korvel::test
