#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <functional>

namespace korvel {

// Strokes a path of straight pieces. A stroke many times wider than the
// device is outlined first and the outline cut to the area being drawn:
// Qt's rasterizer walks every cell along the enormous edges of such a
// stroke and would take seconds for one element.
class WideStroke {
public:
    // Device width from which strokes are outlined and cut.
    static constexpr double kWidePixels = 1024;

    // `area` gives the part of the world being drawn; it is asked only for
    // a wide stroke.
    static void stroke(QPainter& painter, const QPainterPath& path, const QPen& pen, double deviceScale,
        const std::function<QRectF()>& area);

    // The polygon cut to a rectangle (Sutherland-Hodgman). Cutting each
    // closed polygon of a non-zero fill this way keeps the fill inside the
    // rectangle unchanged.
    static QPolygonF clipped(const QPolygonF& polygon, const QRectF& rect);
};

} // namespace korvel
