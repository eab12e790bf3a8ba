/*
 * Computes the lines and dot centres of fill patterns over a box. Lines and dots each come in two
 * forms: one lays the whole pattern, the other works out by index which members touch a given area
 * and gives up with nullopt when they exceed a limit. Both forms start from the same first line or
 * dot and use the same spacing, so a partial redraw falls on the pattern of the whole. The count
 * functions tell the size of a full pattern without making it, and trimmed() shortens finished
 * lines to an area. Nothing is kept between calls.
 */
#include "render/FillPattern.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// The line runs d to either side of the centre along (cos, sin), moved by t along (sin, -cos).
// With d the box's diagonal it always reaches past the box. For centre (0, 0), d = 10, t = 3 and
// angle 0 it goes from (-10, -3) to (10, -3).
QLineF hachureLine(double t, double cx, double cy, double d, double cosTheta, double sinTheta)
{
    return QLineF((cx - cosTheta * d) + t * sinTheta, (cy - sinTheta * d) - t * cosTheta,
        t * sinTheta + (cosTheta * d + cx), (sinTheta * d + cy) - t * cosTheta);
}

// Indices k >= 0 with first + k * step inside [lo, hi] and not past `last`.
struct IndexRange {
    // The defaults make an empty range. Doubles hold counts too large for an integer, so they can
    // be compared with a limit before anything is made.
    double from = 0;
    double to = -1;
    double count() const { return to < from ? 0 : to - from + 1; }
};

// With first -5, step 2, last 5 and the interval -2 to 2, from is ceil(1.5) = 2 and to is
// floor(3.5) = 3, giving the offsets -1 and 1. A zero step divides to infinity or NaN and yields
// the empty range.
IndexRange indicesWithin(double first, double step, double last, double lo, double hi)
{
    IndexRange r;
    r.from = std::max(0.0, std::ceil((lo - first) / step));
    r.to = std::floor((std::min(hi, last) - first) / step);
    if (!std::isfinite(r.from) || !std::isfinite(r.to))
        return {};
    return r;
}

} // namespace

// Twice the stroke width, but at least 8: width 3 gives 8, width 5 gives 10.
double FillPattern::hachureGap(double strokeWidth)
{
    return std::max(8.0, strokeWidth + strokeWidth);
}

double FillPattern::dotSpacing(double strokeWidth)
{
    return std::max(10.0, 3 * strokeWidth);
}

double FillPattern::hachureLineCount(const QRectF& box, double gap)
{
    const double d = std::hypot(box.width(), box.height());
    // Matches the steps of hachureLines(): a 30 by 40 box has diagonal 50, and a gap of 8 gives
    // floor(6.25) + 1 = 7 lines. The result is -1 when the count is not finite, as with a zero
    // gap.
    const double count = std::floor(d / gap) + 1;
    return std::isfinite(count) ? count : -1;
}

QList<QLineF> FillPattern::hachureLines(const QRectF& box, double cosTheta, double sinTheta, double gap)
{
    QList<QLineF> lines;
    const double d = std::hypot(box.width(), box.height());
    const double cx = box.center().x();
    const double cy = box.center().y();
    if (!std::isfinite(d) || !std::isfinite(cx) || !std::isfinite(cy))
        return lines;
    for (double t = -0.5 * d; t <= 0.5 * d; t += gap) {
        lines.append(hachureLine(t, cx, cy, d, cosTheta, sinTheta));
        // When the gap is zero or too small to change t, the loop would never end, so it stops
        // after this line.
        if (t + gap == t)
            break;
    }
    return lines;
}

std::optional<QList<QLineF>> FillPattern::hachureLinesIn(
    const QRectF& box, double cosTheta, double sinTheta, double gap, const QRectF& area, qsizetype limit)
{
    QList<QLineF> lines;
    const QRectF visible = box & area;
    const double d = std::hypot(box.width(), box.height());
    const double cx = box.center().x();
    const double cy = box.center().y();
    // An empty list means there is nothing to draw here, unlike nullopt, which means too many
    // lines.
    if (visible.isEmpty() || !std::isfinite(d) || !std::isfinite(cx) || !std::isfinite(cy))
        return lines;
    // A line's offset t is the distance of its points along the normal
    // (sin, -cos) from the centre; the corners of the visible part bound it.
    double lo = INFINITY;
    double hi = -INFINITY;
    for (const QPointF corner : {visible.topLeft(), visible.topRight(), visible.bottomLeft(), visible.bottomRight()}) {
        const double t = (corner.x() - cx) * sinTheta - (corner.y() - cy) * cosTheta;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    const double first = -0.5 * d;
    // The extra unit on both sides keeps lines that run just outside the area but whose width
    // reaches into it.
    const IndexRange r = indicesWithin(first, gap, 0.5 * d, lo - 1, hi + 1);
    if (r.count() > double(limit))
        return std::nullopt;
    for (double k = r.from; k <= r.to; ++k)
        lines.append(hachureLine(first + k * gap, cx, cy, d, cosTheta, sinTheta));
    return lines;
}

QList<QLineF> FillPattern::trimmed(const QList<QLineF>& lines, const QRectF& area, double dashPeriod)
{
    QList<QLineF> result;
    result.reserve(lines.size());
    const QRectF r = area.adjusted(-1, -1, 1, 1);
    for (const QLineF& line : lines) {
        const double dx = line.dx();
        const double dy = line.dy();
        double t0 = 0;
        double t1 = 1;
        bool inside = true;
        // Liang-Barsky against the four sides.
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {line.x1() - r.left(), r.right() - line.x1(), line.y1() - r.top(), r.bottom() - line.y1()};
        for (int i = 0; i < 4 && inside; ++i) {
            // A line parallel to this side never crosses it, so it is either wholly within or
            // wholly out.
            if (p[i] == 0) {
                inside = q[i] >= 0;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            inside = t0 <= t1;
        }
        if (!inside)
            continue;
        const double length = std::hypot(dx, dy);
        if (dashPeriod > 0 && length > 0)
            t0 = std::floor(t0 * length / dashPeriod) * dashPeriod / length;
        result.append(QLineF(line.pointAt(t0), line.pointAt(t1)));
    }
    return result;
}

double FillPattern::dotCount(const QRectF& box, double spacing)
{
    // A 20 by 30 box at spacing 10 holds 3 columns of 4 dots, 12 in all, as both edges count.
    const double count = (std::floor(box.width() / spacing) + 1) * (std::floor(box.height() / spacing) + 1);
    return std::isfinite(count) ? count : -1;
}

QList<QPointF> FillPattern::dotCentres(const QRectF& box, double spacing)
{
    QList<QPointF> dots;
    // The row positions are the same for every column, so they are worked out once. Dots come
    // column by column, top to bottom, the order dotCentresIn() follows too.
    QList<double> rows;
    for (double y = box.top(); y <= box.bottom(); y += spacing) {
        rows.append(y);
        if (y + spacing == y)
            break;
    }
    for (double x = box.left(); x <= box.right(); x += spacing) {
        for (const double y : rows)
            dots.append(QPointF(x, y));
        if (x + spacing == x)
            break;
    }
    return dots;
}

std::optional<QList<QPointF>> FillPattern::dotCentresIn(
    const QRectF& box, double spacing, const QRectF& area, qsizetype limit)
{
    QList<QPointF> dots;
    const QRectF visible = box & area;
    if (visible.isEmpty())
        return dots;
    // A dot reaches one unit around its centre.
    const IndexRange columns = indicesWithin(box.left(), spacing, box.right(), visible.left() - 1, visible.right() + 1);
    const IndexRange rows = indicesWithin(box.top(), spacing, box.bottom(), visible.top() - 1, visible.bottom() + 1);
    // Checked before any dot is made, so an oversized pattern costs no memory.
    if (columns.count() * rows.count() > double(limit))
        return std::nullopt;
    for (double i = columns.from; i <= columns.to; ++i)
        for (double j = rows.from; j <= rows.to; ++j)
            dots.append(QPointF(box.left() + i * spacing, box.top() + j * spacing));
    return dots;
}

} // namespace korvel
