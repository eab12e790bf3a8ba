#pragma once

#include "document/KorvelElement.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace korvel {

// Where the minimap puts the drawing and the view. It does not know the
// canvas's real size and assumes a nominal view of 1200 × 800 points; the
// world rectangle it shows (the bounds) holds every element and that view,
// with a margin, and is scaled to fit the minimap without centring.
class MinimapGeometry {
public:
    MinimapGeometry() = delete;

    static constexpr double viewWidth = 1200;
    static constexpr double viewHeight = 800;

    // The world rectangle the nominal view shows.
    static QRectF viewportWorldRect(double zoom, QPointF scroll);
    // An element's box: x, y, width, height as stored, even negative.
    static QRectF storedBox(const KorvelElement& element);
    // The boxes of the elements that are not deleted, in scene order.
    static QList<QRectF> storedBoxes(const QList<KorvelElement>& elements);
    // The smallest and largest corners of the boxes; nothing when there are
    // none. Boxes that are not finite are left out.
    struct Extent {
        QPointF min;
        QPointF max;
    };
    static std::optional<Extent> elementExtent(const QList<QRectF>& storedBoxes);
    // The extent widened by the viewport, then by a margin of 8 % of its
    // larger side plus 10.
    static std::optional<QRectF> contentBounds(const std::optional<Extent>& elements, double zoom, QPointF scroll);
    // Scale that fits the bounds into `area`; nothing when either is empty.
    static std::optional<double> scale(QSizeF area, const std::optional<QRectF>& bounds);

    // An element's stored box in the minimap, made positive: at least 1.5
    // points a side.
    static QRectF elementBox(const QRectF& storedBox, const QRectF& bounds, double scale);
    // The nominal view in the minimap: at least 4 points a side.
    static QRectF viewportBox(double zoom, QPointF scroll, const QRectF& bounds, double scale);
    // The scroll offset that brings the world point under `location` to the
    // centre of the nominal view.
    static QPointF scrollToCentre(QPointF location, const QRectF& bounds, double scale, double zoom);
};

} // namespace korvel
