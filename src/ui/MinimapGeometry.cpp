/*
 * Maps between world coordinates and minimap points with functions that keep no state. Stored
 * boxes shrink to an extent, the extent and the view give the bounds, and the bounds with the
 * minimap's size give the scale. The remaining mappings take that bounds and scale together. The
 * bounds depend on zoom and scroll, so a pair worked out for one view may be wrong for the next.
 */
#include "ui/MinimapGeometry.h"

#include <algorithm>
#include <cmath>

namespace korvel {

// The scroll is in world units and counts against the world position: at zoom 2 and scroll (100,
// 50) the view starts at (-100, -50) and is 600 by 400.
QRectF MinimapGeometry::viewportWorldRect(double zoom, QPointF scroll)
{
    return {-scroll.x(), -scroll.y(), viewWidth / zoom, viewHeight / zoom};
}

QRectF MinimapGeometry::storedBox(const KorvelElement& element)
{
    return {element.x, element.y, element.width, element.height};
}

QList<QRectF> MinimapGeometry::storedBoxes(const QList<KorvelElement>& elements)
{
    QList<QRectF> boxes;
    boxes.reserve(elements.size());
    for (const KorvelElement& e : elements)
        if (!e.isDeleted)
            boxes.append(storedBox(e));
    return boxes;
}

std::optional<MinimapGeometry::Extent> MinimapGeometry::elementExtent(const QList<QRectF>& storedBoxes)
{
    std::optional<Extent> extent;
    for (const QRectF& box : storedBoxes) {
        // Corners as stored: QRectF's own corner functions would be the same
        // sums, but only for a positive size.
        const QPointF min(box.x(), box.y());
        const QPointF max(box.x() + box.width(), box.y() + box.height());
        // A single infinite corner would make the bounds infinite and the scale zero, which
        // scale() refuses, so no box would show.
        if (!std::isfinite(max.x()) || !std::isfinite(max.y()) || !std::isfinite(min.x()) || !std::isfinite(min.y()))
            continue;
        if (!extent) {
            extent = Extent{min, max};
            continue;
        }
        extent->min = {std::min(extent->min.x(), min.x()), std::min(extent->min.y(), min.y())};
        extent->max = {std::max(extent->max.x(), max.x()), std::max(extent->max.y(), max.y())};
    }
    return extent;
}

std::optional<QRectF> MinimapGeometry::contentBounds(const std::optional<Extent>& elements, double zoom,
                                                     QPointF scroll)
{
    if (!elements)
        return std::nullopt;
    const QRectF view = viewportWorldRect(zoom, scroll);
    const QPointF min(std::min(elements->min.x(), view.left()), std::min(elements->min.y(), view.top()));
    const QPointF max(std::max(elements->max.x(), view.right()), std::max(elements->max.y(), view.bottom()));
    const QPointF size = max - min;
    // For elements inside an unscrolled view at zoom 1 the size is 1200 by 800, the margin 106 and
    // the bounds 1412 by 1012 from (-106, -106).
    const double margin = std::max(size.x(), size.y()) * 0.08 + 10;
    return QRectF(min.x() - margin, min.y() - margin, size.x() + 2 * margin, size.y() + 2 * margin);
}

std::optional<double> MinimapGeometry::scale(QSizeF area, const std::optional<QRectF>& bounds)
{
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    if (!bounds || !(bounds->width() > 0) || !(bounds->height() > 0))
        return std::nullopt;
    const double s = std::min(area.width() / bounds->width(), area.height() / bounds->height());
    if (!(s > 0) || !std::isfinite(s))
        return std::nullopt;
    return s;
}

QRectF MinimapGeometry::elementBox(const QRectF& storedBox, const QRectF& bounds, double scale)
{
    // A box stored at x 100 with width -40 becomes one from 60 to 100; without this the minimum
    // size below would replace its negative width.
    const QRectF r = storedBox.normalized();
    return {(r.left() - bounds.left()) * scale, (r.top() - bounds.top()) * scale,
            std::max(1.5, r.width() * scale), std::max(1.5, r.height() * scale)};
}

QRectF MinimapGeometry::viewportBox(double zoom, QPointF scroll, const QRectF& bounds, double scale)
{
    return {(-scroll.x() - bounds.left()) * scale, (-scroll.y() - bounds.top()) * scale,
            std::max(4.0, viewWidth / zoom * scale), std::max(4.0, viewHeight / zoom * scale)};
}

// Undoes the mapping of elementBox, then solves for the scroll: world point (500, 300) at zoom 2
// gives (-200, -100), a view from (200, 100) to (800, 500).
QPointF MinimapGeometry::scrollToCentre(QPointF location, const QRectF& bounds, double scale, double zoom)
{
    const QPointF world = location / scale + bounds.topLeft();
    return {viewWidth / 2 / zoom - world.x(), viewHeight / 2 / zoom - world.y()};
}

} // namespace korvel
