#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace korvel {

// The canvas's pan and zoom: a view point is (world + scroll) × zoom, the
// scroll being in world units.
struct ViewTransform {
    static constexpr double minZoom = 0.1;
    static constexpr double maxZoom = 5.0;

    double zoom = 1;
    QPointF scroll;

    QPointF toView(QPointF world) const;
    QPointF toWorld(QPointF view) const;

    // The transform zoomed by `factor` about the view point `anchor`, which
    // keeps showing the same world point; the zoom stays within its limits
    // (a factor of 0 or less lands on the smallest zoom). Nothing when the
    // zoom would not change.
    std::optional<ViewTransform> zoomedAbout(double factor, QPointF anchor) const;

    // The transform that shows `box` (world) centred in a view of
    // `viewSize`, with a margin of 60 on every side, at a zoom within the
    // limits.
    static ViewTransform fitting(const QRectF& box, QSizeF viewSize);
};

} // namespace korvel
