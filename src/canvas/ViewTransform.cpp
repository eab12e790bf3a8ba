/*
 * Converts points between view and world, and finds the scroll for a new zoom by solving view =
 * (world + scroll) × zoom for it. The methods return new values and leave the transform they are
 * called on unchanged.
 */
#include "canvas/ViewTransform.h"

#include <algorithm>

namespace korvel {

QPointF ViewTransform::toView(QPointF world) const
{
    return {(world.x() + scroll.x()) * zoom, (world.y() + scroll.y()) * zoom};
}

QPointF ViewTransform::toWorld(QPointF view) const
{
    return {view.x() / zoom - scroll.x(), view.y() / zoom - scroll.y()};
}

std::optional<ViewTransform> ViewTransform::zoomedAbout(double factor, QPointF anchor) const
{
    double z = std::min(zoom * factor, maxZoom);
    z = std::max(z, minZoom);
    if (z == zoom)
        return std::nullopt;
    // Needs the old zoom and scroll. From zoom 1 and scroll 0, doubling about x = 100 gives scroll
    // 100 / 2 - 100 = -50, and (100 - 50) × 2 is 100 again.
    const QPointF world = toWorld(anchor);
    return ViewTransform{z, {anchor.x() / z - world.x(), anchor.y() / z - world.y()}};
}

ViewTransform ViewTransform::fitting(const QRectF& box, QSizeF viewSize)
{
    const double width = viewSize.width();
    const double height = viewSize.height();
    // The tighter axis decides. The floors of 1 keep an empty box from dividing by zero and a view
    // under 120 from giving a negative zoom.
    double z = std::min(std::max(1.0, width - 120) / std::max(1.0, box.width()),
        std::max(1.0, height - 120) / std::max(1.0, box.height()));
    z = std::min(z, maxZoom);
    z = std::max(z, minZoom);
    const QPointF centre((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    return ViewTransform{z, {width / (2 * z) - centre.x(), height / (2 * z) - centre.y()}};
}

} // namespace korvel
