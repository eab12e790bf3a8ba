#pragma once

#include "render/RoughCommand.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <array>

namespace korvel {

// Turns exact outlines into seeded sketchy ones. The numbers are part of the
// drawing's look and must come out bit for bit the same everywhere: every
// operation below runs in a fixed order of double operations.
class RoughRenderer {
public:
    // The largest displacement of a jittered coordinate.
    static double amplitude(double roughness, double strokeWidth);

    // One rough stroke: a quadratic curve from `from` through `control` to
    // `to`.
    struct Stroke {
        QPointF from;
        QPointF control;
        QPointF to;
    };

    // Two rough strokes from `from` to `to`.
    static RoughPath roughLine(QPointF from, QPointF to, qint64 seed, double roughness, double strokeWidth);
    // Eight rough strokes, two around each side of the rectangle.
    static RoughPath roughRect(const QRectF& rect, qint64 seed, double roughness, double strokeWidth);
    // Eight rough strokes through the midpoints of the rectangle's sides.
    static RoughPath roughDiamond(const QRectF& rect, qint64 seed, double roughness, double strokeWidth);
    // Two open rings of eight curves around the inscribed ellipse.
    static RoughPath roughEllipse(const QRectF& rect, qint64 seed, double roughness, double strokeWidth);

    // Seed of segment `index` of a line: the element's seed plus the index,
    // wrapping around in 64 bits.
    static qint64 segmentSeed(qint64 seed, qint64 index);
    // The two strokes of segment `index` of a line, as `roughLine` makes
    // them, without building a path: a line of a million points is traced
    // stroke by stroke. `amplitude` is the line's `amplitude(...)`.
    static std::array<Stroke, 2> segmentStrokes(QPointF from, QPointF to, qint64 seed, qint64 index, double amplitude);

    static QPainterPath toPainterPath(const RoughPath& path);
};

} // namespace korvel
