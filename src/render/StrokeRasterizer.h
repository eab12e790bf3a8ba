#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRect>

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

    // Strokes `path` (moves and lines) `width` world units wide in `color`,
    // changing no pixel outside `device` (the painter's device pixels) nor
    // outside its clip. The painter's opacity applies.
    static void stroke(QPainter& painter, QPainterPath path, double width, const QColor& color,
        double miterLimit, const QRect& device);
};

} // namespace korvel
