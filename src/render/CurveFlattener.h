#pragma once

#include <QPainterPath>

namespace korvel {

// Replaces the curves of a path by polylines that stay within a tolerance of
// them. Stroking straight pieces is much cheaper for Qt than stroking curves,
// and, with a bounded number of pieces per curve, stays cheap for absurd
// stroke widths, where offsetting curves takes Qt seconds.
class CurveFlattener {
public:
    // At most this many pieces per curve: far more than a quarter-pixel
    // tolerance asks of any curve an element draws at a sane size.
    static constexpr int kMostPieces = 64;

    // The number of straight pieces for a cubic within `tolerance`.
    static int pieces(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance);
    static QPainterPath flatten(const QPainterPath& path, double tolerance);

    // The straight pieces of the cubic from `p0` (already reached), each
    // end passed to `sink.lineTo`, `p3` last.
    template <class Sink>
    static void flattenCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance, Sink& sink)
    {
        const int n = pieces(p0, p1, p2, p3, tolerance);
        for (int k = 1; k < n; ++k) {
            const double t = double(k) / n;
            const double u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            sink.lineTo(QPointF(a * p0.x() + b * p1.x() + c * p2.x() + d * p3.x(),
                a * p0.y() + b * p1.y() + c * p2.y() + d * p3.y()));
        }
        sink.lineTo(p3);
    }

    // The tolerance, in world units, for drawing at `deviceScale` device
    // pixels per unit: under a fifth of a pixel, rounded down to a power of
    // two so that small zoom changes reuse the same polylines.
    static double toleranceFor(double deviceScale);
};

} // namespace korvel
