#pragma once

#include "document/ElementRecords.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <optional>

namespace korvel {

// The open chevron at the end of an arrow: wing, tip, wing.
struct ArrowheadWings {
    QPointF wing1;
    QPointF tip;
    QPointF wing2;
};

// One cubic piece of a free-hand stroke.
struct CubicSegment {
    QPointF control1;
    QPointF control2;
    QPointF to;
    friend bool operator==(const CubicSegment&, const CubicSegment&) = default;
};

// Geometry of lines, arrows and free-hand strokes, as data.
class StrokeGeometry {
public:
    // Relative points moved to the element's origin.
    static QList<QPointF> absolutePoints(const QList<ElementPoint>& points, double x, double y);

    // The chevron at the last point, pointing along the last two points;
    // nothing with fewer than two points.
    static std::optional<ArrowheadWings> arrowhead(const QList<QPointF>& points, double strokeWidth);

    // The smooth curve through the points: one cubic per gap between
    // neighbours, each control a sixth of the way along its neighbours'
    // chord. Empty with fewer than three points.
    static QList<CubicSegment> freeDrawCurve(const QList<QPointF>& points);
    // Piece `k` of that curve, from point k to point k + 1 (0 <= k < n - 1).
    static CubicSegment freeDrawPiece(const QList<QPointF>& points, qsizetype k);

    // The free-hand stroke as it is drawn: a straight line for two points,
    // the curve for more, nothing for fewer.
    static QPainterPath freeDrawPath(const QList<QPointF>& points);
};

} // namespace korvel
