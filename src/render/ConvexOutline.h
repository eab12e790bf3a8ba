#pragma once

#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <optional>
#include <utility>

namespace korvel {

// The exact outline of a closed shape (all are convex: a rectangle, a
// diamond, an ellipse), for cutting fill patterns to it by geometry rather
// than through a painter clip, which costs far more per shape.
class ConvexOutline {
public:
    static ConvexOutline polygon(const QPolygonF& corners);
    // What an ellipse is for: lines and points are cut and told inside
    // exactly, from its box alone; polygons are cut to a fine polygon of
    // it, which takes some making.
    enum class Cutting { linesAndPoints, polygons };
    static ConvexOutline ellipse(const QRectF& box, Cutting cutting = Cutting::polygons);

    // The part of the segment inside, as a parameter range within [0, 1].
    std::optional<std::pair<double, double>> clip(const QLineF& line) const;
    bool contains(QPointF point) const;
    // The polygon cut to the outline (an ellipse is taken as a polygon within
    // a fiftieth of a unit of it; nothing for one made for lines and points).
    QPolygonF clipped(const QPolygonF& polygon) const;

    // The parts of the lines inside. With a dash pattern (`dash` on, `gap`
    // off, from each line's start) the dashes themselves are returned, cut at
    // the outline; nothing when that would take more than `limit` pieces.
    std::optional<QList<QLineF>> clippedLines(
        const QList<QLineF>& lines, double dash, double gap, qsizetype limit) const;

private:
    bool m_ellipse = false;
    QRectF m_box;
    QPolygonF m_corners; // an ellipse's corners are a polygon close to it
    // 1 or -1 with the corners' turning direction; 0 for an outline of no area.
    double m_orientation = 0;
};

} // namespace korvel
