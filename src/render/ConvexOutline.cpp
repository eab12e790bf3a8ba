/*
 * Cuts segments, dashes and polygons to a convex shape by testing which side of each edge a point
 * lies on. The two factories fix a turning direction of 1 or -1, and multiplying a cross product
 * by it makes the inner side positive whichever way the corners run. A direction of 0 marks an
 * outline without area, for which every query finds nothing. Ellipses answer clip() and contains()
 * from their box by formula, while clipped() works on their flattened corners. clippedLines()
 * builds on clip() and lays the dashes within the range it returns.
 */
#include "render/ConvexOutline.h"

#include "render/CurveFlattener.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Shoelace sum, positive or negative with the turning direction. The corners (0,0), (4,0), (4,3),
// (0,3) give (0 + 12 + 12 + 0) / 2 = 12; in reverse order they give -12.
double signedArea(const QPolygonF& p)
{
    double area = 0;
    for (int i = 0; i < p.size(); ++i)
        area += cross(p[i], p[(i + 1) % p.size()]);
    return area / 2;
}

// Sutherland-Hodgman against each edge of a convex polygon.
QPolygonF clipToConvex(const QPolygonF& subject, const QPolygonF& clip, double orientation)
{
    QPolygonF out = subject;
    const QRectF box = subject.boundingRect();
    const double reach = std::abs(box.left()) + std::abs(box.right()) + std::abs(box.top()) + std::abs(box.bottom());
    for (int i = 0; i < clip.size() && !out.isEmpty(); ++i) {
        const QPointF a = clip[i];
        const QPointF b = clip[(i + 1) % clip.size()];
        const auto side = [&](QPointF p) { return cross(b - a, p - a) * orientation; };
        // An edge with the whole polygon on its inner side would give it back
        // unchanged: most edges of a fine outline, for a small polygon. The
        // subject's box tells most of them at one corner, the one furthest
        // out, when it is clear of the edge by more than rounding.
        const QPointF d = (b - a) * orientation;
        // The side value grows with y when d.x is positive and falls with x when d.y is positive,
        // so this corner has the smallest value in the box. The subject's box serves for every
        // edge, since cutting only shrinks the polygon.
        const QPointF outmost(d.y() > 0 ? box.right() : box.left(), d.x() > 0 ? box.top() : box.bottom());
        const double margin = 1e-9 * (std::abs(d.x()) + std::abs(d.y())) * (reach + std::abs(a.x()) + std::abs(a.y()));
        if (side(outmost) > margin)
            continue;
        if (std::all_of(out.cbegin(), out.cend(), [&](QPointF p) { return side(p) >= 0; }))
            continue;
        const QPolygonF in = out;
        out.clear();
        // Starting from the last point makes the closing edge the first one examined.
        QPointF previous = in.last();
        double previousSide = side(previous);
        for (const QPointF& point : in) {
            const double s = side(point);
            // The two side values differ in sign, so the divisor cannot be zero. Going from 3 to
            // -1 gives 3 / (3 + 1), a crossing three quarters of the way along.
            if ((s >= 0) != (previousSide >= 0))
                out.append(previous + (point - previous) * (previousSide / (previousSide - s)));
            if (s >= 0)
                out.append(point);
            previous = point;
            previousSide = s;
        }
    }
    return out;
}

} // namespace

ConvexOutline ConvexOutline::polygon(const QPolygonF& corners)
{
    ConvexOutline outline;
    outline.m_corners = corners;
    if (outline.m_corners.size() > 1 && outline.m_corners.first() == outline.m_corners.last())
        outline.m_corners.removeLast();
    const double area = signedArea(outline.m_corners);
    outline.m_orientation = area > 0 ? 1 : area < 0 ? -1 : 0;
    outline.m_box = corners.boundingRect();
    return outline;
}

ConvexOutline ConvexOutline::ellipse(const QRectF& box, Cutting cutting)
{
    ConvexOutline outline;
    outline.m_ellipse = true;
    outline.m_box = box;
    // Written as a negation so that a size that is not a number is refused too. The direction
    // stays 0, and the outline holds nothing.
    if (!(box.width() > 0 && box.height() > 0))
        return outline;
    if (cutting == Cutting::linesAndPoints) {
        // There are no corners to take a direction from; 1 only marks the outline as having an
        // area.
        outline.m_orientation = 1;
        return outline;
    }
    QPainterPath curve;
    curve.addEllipse(box);
    outline.m_corners = CurveFlattener::flatten(curve, 0.02).toFillPolygon();
    if (outline.m_corners.size() > 1 && outline.m_corners.first() == outline.m_corners.last())
        outline.m_corners.removeLast();
    outline.m_orientation = signedArea(outline.m_corners) > 0 ? 1 : -1;
    return outline;
}

std::optional<std::pair<double, double>> ConvexOutline::clip(const QLineF& line) const
{
    if (m_orientation == 0)
        return std::nullopt;
    double t0 = 0;
    double t1 = 1;
    // Dividing by the radii turns the ellipse into a unit circle, and the crossings are the roots
    // of a quadratic in t. With radii 2 and 1 about the origin, the line from (-4,0) to (4,0) has
    // a = 16, b = -16, c = 3, so the root is 8 and t runs from 0.25 to 0.75.
    if (m_ellipse) {
        const double rx = m_box.width() / 2;
        const double ry = m_box.height() / 2;
        const double px = (line.x1() - m_box.center().x()) / rx;
        const double py = (line.y1() - m_box.center().y()) / ry;
        const double dx = line.dx() / rx;
        const double dy = line.dy() / ry;
        const double a = dx * dx + dy * dy;
        const double b = 2 * (px * dx + py * dy);
        const double c = px * px + py * py - 1;
        const double disc = b * b - 4 * a * c;
        // A segment of no length would divide by zero below; a line that misses or merely touches
        // the ellipse has no part inside.
        if (a == 0 || disc <= 0)
            return std::nullopt;
        const double root = std::sqrt(disc);
        t0 = std::max(t0, (-b - root) / (2 * a));
        t1 = std::min(t1, (-b + root) / (2 * a));
    } else {
        for (int i = 0; i < m_corners.size(); ++i) {
            const QPointF a = m_corners[i];
            const QPointF b = m_corners[(i + 1) % m_corners.size()];
            // Inside where cross(b - a, p - a) * orientation >= 0.
            const double start = cross(b - a, line.p1() - a) * m_orientation;
            const double slope = cross(b - a, line.p2() - line.p1()) * m_orientation;
            if (slope == 0) {
                if (start < 0)
                    return std::nullopt;
                continue;
            }
            // The side value along the segment is start + t * slope. A rising value enters at the
            // crossing and raises t0, a falling one leaves there and lowers t1. A start of 18 with
            // a slope of -24 leaves at t = 0.75.
            const double t = -start / slope;
            if (slope > 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    if (!(t0 < t1))
        return std::nullopt;
    return std::make_pair(t0, t1);
}

// Points on the border count as inside. An ellipse needs only its box here, so either kind of
// cutting will do.
bool ConvexOutline::contains(QPointF p) const
{
    if (m_orientation == 0)
        return false;
    if (m_ellipse) {
        const double x = (p.x() - m_box.center().x()) / (m_box.width() / 2);
        const double y = (p.y() - m_box.center().y()) / (m_box.height() / 2);
        return x * x + y * y <= 1;
    }
    for (int i = 0; i < m_corners.size(); ++i) {
        const QPointF a = m_corners[i];
        const QPointF b = m_corners[(i + 1) % m_corners.size()];
        if (cross(b - a, p - a) * m_orientation < 0)
            return false;
    }
    return true;
}

QPolygonF ConvexOutline::clipped(const QPolygonF& polygon) const
{
    // Without corners there would be no edge to cut by, and the polygon would come back whole.
    if (m_orientation == 0 || m_corners.isEmpty())
        return {};
    return clipToConvex(polygon, m_corners, m_orientation);
}

std::optional<QList<QLineF>> ConvexOutline::clippedLines(
    const QList<QLineF>& lines, double dash, double gap, qsizetype limit) const
{
    QList<QLineF> result;
    const bool dashed = dash > 0 && gap >= 0;
    for (const QLineF& line : lines) {
        const auto range = clip(line);
        if (!range)
            continue;
        if (!dashed) {
            if (result.size() >= limit)
                return std::nullopt;
            result.append(QLineF(line.pointAt(range->first), line.pointAt(range->second)));
            continue;
        }
        const double length = line.length();
        const double from = range->first * length;
        const double to = range->second * length;
        const double period = dash + gap;
        // Estimated before any dash is made, so a tiny period on a long line costs nothing. The
        // limit is shared by all the lines, and passing it gives up the whole result rather than
        // returning part of it.
        if ((to - from) / period + 1 > double(limit - result.size()))
            return std::nullopt;
        // Dashes keep their phase from the line's own start, not from where it enters. With a dash
        // of 6, a gap of 4 and a range of 25 to 75, the first period starts at 20 and leaves 25 to
        // 26; the last leaves 70 to 75.
        for (double start = std::floor(from / period) * period; start < to; start += period) {
            const double a = std::max(start, from);
            const double b = std::min(start + dash, to);
            if (a < b)
                result.append(QLineF(line.pointAt(a / length), line.pointAt(b / length)));
            // Far along a line a small period can be lost to rounding, and the loop would never
            // end.
            if (start + period == start)
                break;
        }
    }
    return result;
}

} // namespace korvel
