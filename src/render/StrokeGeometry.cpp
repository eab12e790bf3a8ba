/*
 * Turns point lists into the chevron and curves of strokes, keeping no state between calls.
 * freeDrawPath moves to the first point and appends the cubics of freeDrawCurve, which asks
 * freeDrawPiece for each gap. A cubic holds no start point, so the pieces must be joined in order,
 * each beginning where the last ended.
 */
#include "render/StrokeGeometry.h"

#include <algorithm>
#include <cmath>

namespace korvel {

QList<QPointF> StrokeGeometry::absolutePoints(const QList<ElementPoint>& points, double x, double y)
{
    QList<QPointF> result;
    result.reserve(points.size());
    for (const ElementPoint& p : points)
        result.append(QPointF(p.x + x, p.y + y));
    return result;
}

std::optional<ArrowheadWings> StrokeGeometry::arrowhead(const QList<QPointF>& points, double strokeWidth)
{
    if (points.size() < 2)
        return std::nullopt;
    const QPointF tip = points.last();
    const QPointF previous = points[points.size() - 2];
    // Two equal last points give atan2(0, 0), which is 0, so the chevron then points right.
    const double a = std::atan2(tip.y() - previous.y(), tip.x() - previous.x());
    const double length = std::max(10.0, 3 * strokeWidth);
    // In radians, about 144 degrees: a tip reached rightwards with length 10 has its wings about
    // 8.1 behind it and 5.9 to either side.
    const double k = 2.5132741228718345;
    return ArrowheadWings{
        QPointF(std::cos(k + a) * length + tip.x(), std::sin(k + a) * length + tip.y()),
        tip,
        QPointF(std::cos(a - k) * length + tip.x(), std::sin(a - k) * length + tip.y()),
    };
}

QList<CubicSegment> StrokeGeometry::freeDrawCurve(const QList<QPointF>& points)
{
    QList<CubicSegment> curve;
    const qsizetype n = points.size();
    if (n < 3)
        return curve;
    curve.reserve(n - 1);
    for (qsizetype k = 0; k <= n - 2; ++k)
        curve.append(freeDrawPiece(points, k));
    return curve;
}

CubicSegment StrokeGeometry::freeDrawPiece(const QList<QPointF>& points, qsizetype k)
{
    const qsizetype n = points.size();
    // Past either end, the end point stands in for the missing neighbour: for (0,0), (6,0),
    // (12,6), piece 0 gets controls (1,0) and (4,-1).
    const auto at = [&](qsizetype i) { return points[std::clamp<qsizetype>(i, 0, n - 1)]; };
    const QPointF before = at(k - 1), here = at(k), next = at(k + 1), after = at(k + 2);
    const QPointF c1((next.x() - before.x()) / 6 + here.x(), (next.y() - before.y()) / 6 + here.y());
    const QPointF c2(next.x() - (after.x() - here.x()) / 6, next.y() - (after.y() - here.y()) / 6);
    return {c1, c2, next};
}

QPainterPath StrokeGeometry::freeDrawPath(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.size() < 2)
        return path;
    path.moveTo(points.first());
    if (points.size() == 2) {
        path.lineTo(points[1]);
        return path;
    }
    for (const CubicSegment& s : freeDrawCurve(points))
        path.cubicTo(s.control1, s.control2, s.to);
    return path;
}

} // namespace korvel
