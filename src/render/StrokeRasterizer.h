#pragma once

#include "render/AffineMap.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QTransform>
#include <vector>

namespace korvel {

// Strokes a path of straight pieces the way the element pen does (flat
// ends, miter joins that fall back to bevels beyond the limit) by its own
// antialiased scanline coverage, a strip of device rows at a time, each
// strip seeing only the pieces that reach it. Qt outlines a dense stroke
// whole and its rasterizer then walks every edge of that outline for each
// area drawn; here each piece is outlined once, where it lies, and the
// coverage of the pieces is summed and clamped per pixel as Qt's non-zero
// fill of its own outline does.
class StrokeRasterizer {
public:
    // Whether the painter maps circles to circles, so that a pen has one
    // width on the device.
    static bool canDraw(const QPainter& painter);

    // A stroke's points in device pixels, by subpath, with no point
    // repeating the one before it, traced into it in world units (by moveTo
    // and lineTo, as into a painter path) without a path being built; kept
    // in buffers the thread reuses from one stroke to the next.
    class Polyline {
    public:
        explicit Polyline(const QTransform& toDevice);
        ~Polyline();
        Polyline(const Polyline&) = delete;
        Polyline& operator=(const Polyline&) = delete;
        void moveTo(QPointF p);
        void lineTo(QPointF p);
        // Every piece of a path of moves and lines.
        void add(const QPainterPath& path);

    private:
        friend class StrokeRasterizer;
        // Whether a piece starts at point `i`, and whether none follows it.
        bool startsPiece(size_t i) const;
        bool endsSubpath(size_t i) const;

        AffineMap m_toDevice;
        std::vector<QPointF> m_points;
        // Whether each point starts a subpath.
        std::vector<bool> m_starts;
    };

    // Strokes `line` `width` world units wide in `color`, changing no pixel
    // outside `device` (the painter's device pixels) nor outside its clip.
    // The painter's opacity applies.
    static void stroke(QPainter& painter, const Polyline& line, double width, const QColor& color,
        double miterLimit, const QRect& device);
};

} // namespace korvel
