#pragma once

#include "render/AffineMap.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <vector>

namespace korvel {

// Fills small closed polygons (an element's solid fill, its dots) by its
// own antialiased coverage. Qt's fill of a painter path spends tens of
// microseconds making ready before it colours a pixel, which is most of
// what a small element costs; here the polygons' edges go straight into
// coverage. A pixel's value comes from the polygons and its own position
// alone, never from where a clip or band of rows starts.
class PolygonRasterizer {
public:
    // Device pixels a shape may cover to be filled here: beyond, Qt's
    // solid spans cost less than a picture of the coverage.
    static constexpr double kMostPixels = 128 * 128;

    // Closed polygons in device pixels, from a path of moves and lines in
    // the coordinates `toDevice` maps.
    class Polygons {
    public:
        explicit Polygons(const QTransform& toDevice);
        ~Polygons();
        Polygons(const Polygons&) = delete;
        Polygons& operator=(const Polygons&) = delete;
        void add(const QPainterPath& path);
        // `polygon` moved by `offset` and closed back to its first point:
        // the corners a path it was added to and closed would give, so that
        // whether they fit is told alike, without making the path.
        void addClosed(const QPolygonF& polygon, QPointF offset);
        const QRectF& bounds() const { return m_bounds; }
        // Whether the polygons are few and small enough to be filled here.
        bool fits() const;

    private:
        friend class PolygonRasterizer;
        AffineMap m_toDevice;
        std::vector<QPointF> m_points;
        // Where each polygon ends in `m_points`.
        std::vector<size_t> m_ends;
        QRectF m_bounds;
    };

    // Fills the polygons in `color` as a non-zero fill does, for polygons
    // that do not overlap or are wound alike; the painter's clip and
    // opacity apply. The painter must be one HatchRasterizer::canDraw
    // accepts.
    static void fill(QPainter& painter, const Polygons& polygons, const QColor& color);
};

} // namespace korvel
