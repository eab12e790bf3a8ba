/*
 * Fills the shape, then strokes an outline over it, restoring the painter's state afterwards for
 * the caller.
 */
#include "ui/RoundedBox.h"

#include <QPainter>
#include <QPainterPath>

namespace korvel {

void paintRoundedBox(QPainter& painter, const QRectF& rect, double radius, const QBrush& fill,
                     const QColor& stroke, double strokeWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, fill);
    if (strokeWidth > 0) {
        // A pen is centred on its path. With width 2 and radius 10, the path moves in by 1 with
        // radius 9, so the stroke's outer edge meets the fill's.
        const double half = strokeWidth / 2;
        QPainterPath outline;
        outline.addRoundedRect(rect.adjusted(half, half, -half, -half), radius - half, radius - half);
        painter.strokePath(outline, QPen(stroke, strokeWidth));
    }
    painter.restore();
}

} // namespace korvel
