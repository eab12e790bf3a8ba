/*
 * Draws each side or arc of an outline twice as quadratic curves whose ends and controls are
 * shifted by offsets from a seeded generator. The shape methods take the amplitude from roughness
 * and stroke width, then pass one generator through all their strokes, so every offset depends on
 * how many were drawn before it. Adding, dropping or reordering a single draw changes the rest of
 * the outline for that seed.
 */
#include "render/RoughRenderer.h"

#include "render/SeededGenerator.h"

#include <array>
#include <cmath>

namespace korvel {

namespace {

// Corners as the rectangle reports them once a negative width or height has
// been turned around: min, mid (min + size / 2) and max.
struct RectEdges {
    double minX, midX, maxX, minY, midY, maxY, width, height;
};

// For x 10 and width -4 this gives minX 6, midX 8, maxX 10 and width 4, so the outlines start at
// the same corner whichever way the rectangle was dragged out.
RectEdges edgesOf(const QRectF& rect)
{
    double x = rect.x();
    double y = rect.y();
    double w = rect.width();
    double h = rect.height();
    if (w < 0) {
        x = x + w;
        w = -w;
    }
    if (h < 0) {
        y = y + h;
        h = -h;
    }
    return {x, x + w / 2, x + w, y, y + h / 2, y + h, w, h};
}

// Takes six offsets in the order start x, start y, end x, end y, control x, control y. The control
// is the middle of the already shifted ends, shifted once more. Each draw has its own statement
// because the order inside one expression would not be fixed.
RoughRenderer::Stroke roughStroke(QPointF s, QPointF e, SeededGenerator& g, double a)
{
    const double sx = s.x() + g.offset(a);
    const double sy = s.y() + g.offset(a);
    const double ex = e.x() + g.offset(a);
    const double ey = e.y() + g.offset(a);
    const double cx = ((ex + sx) * 0.5) + g.offset(a);
    const double cy = ((ey + sy) * 0.5) + g.offset(a);
    return {{sx, sy}, {cx, cy}, {ex, ey}};
}

void appendRoughSegment(RoughPath& path, QPointF s, QPointF e, SeededGenerator& g, double a)
{
    const RoughRenderer::Stroke stroke = roughStroke(s, e, g, a);
    path.append({RoughCommand::Kind::move, {}, stroke.from});
    path.append({RoughCommand::Kind::quad, stroke.control, stroke.to});
}

RoughPath roughPolygon(const std::array<QPointF, 4>& v, qint64 seed, double roughness, double strokeWidth)
{
    SeededGenerator g(seed);
    const double a = RoughRenderer::amplitude(roughness, strokeWidth);
    RoughPath path;
    path.reserve(16);
    // Both passes draw on from the same generator, so the second ring does not repeat the first.
    // Each side shifts its own copy of a corner, so neighbouring sides need not meet exactly.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 4; ++k)
            appendRoughSegment(path, v[k], v[(k + 1) % 4], g, a);
    return path;
}

} // namespace

double RoughRenderer::amplitude(double roughness, double strokeWidth)
{
    const auto maxOf = [](double k, double x) { return k > x ? k : x; };
    if (roughness == 0)
        return 0;
    // With a stroke width of 4, roughness 1 gives max(3, 6) + 1.5 = 7.5, and any value other than
    // 0 and 1 gives max(5, 10) + 3 = 13.
    if (roughness == 1)
        return maxOf(3, 1.5 * strokeWidth) + 1.5;
    return maxOf(5, 2.5 * strokeWidth) + 3;
}

qint64 RoughRenderer::segmentSeed(qint64 seed, qint64 index)
{
    // Added as unsigned because signed overflow is undefined: the largest seed plus 1 becomes the
    // smallest.
    return static_cast<qint64>(static_cast<quint64>(seed) + static_cast<quint64>(index));
}

RoughPath RoughRenderer::roughLine(QPointF from, QPointF to, qint64 seed, double roughness, double strokeWidth)
{
    SeededGenerator g(seed);
    const double a = amplitude(roughness, strokeWidth);
    RoughPath path;
    path.reserve(4);
    appendRoughSegment(path, from, to, g, a);
    appendRoughSegment(path, from, to, g, a);
    return path;
}

std::array<RoughRenderer::Stroke, 2> RoughRenderer::segmentStrokes(
    QPointF from, QPointF to, qint64 seed, qint64 index, double amplitude)
{
    // A generator of its own lets a segment be traced without the ones before it; segment 0 gives
    // the strokes roughLine makes from the same seed.
    SeededGenerator g(segmentSeed(seed, index));
    const Stroke first = roughStroke(from, to, g, amplitude);
    return {first, roughStroke(from, to, g, amplitude)};
}

RoughPath RoughRenderer::roughRect(const QRectF& rect, qint64 seed, double roughness, double strokeWidth)
{
    const RectEdges r = edgesOf(rect);
    return roughPolygon({QPointF(r.minX, r.minY), QPointF(r.maxX, r.minY), QPointF(r.maxX, r.maxY),
                            QPointF(r.minX, r.maxY)},
        seed, roughness, strokeWidth);
}

RoughPath RoughRenderer::roughDiamond(const QRectF& rect, qint64 seed, double roughness, double strokeWidth)
{
    const RectEdges r = edgesOf(rect);
    return roughPolygon({QPointF(r.midX, r.minY), QPointF(r.maxX, r.midY), QPointF(r.midX, r.maxY),
                            QPointF(r.minX, r.midY)},
        seed, roughness, strokeWidth);
}

RoughPath RoughRenderer::roughEllipse(const QRectF& rect, qint64 seed, double roughness, double strokeWidth)
{
    const RectEdges r = edgesOf(rect);
    const double cx = r.midX;
    const double cy = r.midY;
    const double rx = r.width * 0.5;
    const double ry = r.height * 0.5;
    SeededGenerator g(seed);
    const double a = amplitude(roughness, strokeWidth);
    RoughPath path;
    path.reserve(18);
    for (int pass = 0; pass < 2; ++pass) {
        std::array<QPointF, 9> p;
        // Point 8 lies at the same angle as point 0 but has its own offsets, which leaves the ring
        // open. All nine points are drawn before any control.
        for (int i = 0; i <= 8; ++i) {
            const double theta = ((i * 0.125) * 2) * M_PI;
            const double px = ((std::cos(theta) * rx) + cx) + g.offset(a);
            const double py = ((std::sin(theta) * ry) + cy) + g.offset(a);
            p[i] = QPointF(px, py);
        }
        path.append({RoughCommand::Kind::move, {}, p[0]});
        for (int j = 1; j <= 8; ++j) {
            // The control starts from the middle of the chord, so only its offset bends the curve.
            const double controlX = ((p[j].x() + p[j - 1].x()) * 0.5) + g.offset(a);
            const double controlY = ((p[j].y() + p[j - 1].y()) * 0.5) + g.offset(a);
            path.append({RoughCommand::Kind::quad, {controlX, controlY}, p[j]});
        }
    }
    return path;
}

QPainterPath RoughRenderer::toPainterPath(const RoughPath& path)
{
    QPainterPath result;
    for (const RoughCommand& c : path) {
        if (c.kind == RoughCommand::Kind::move)
            result.moveTo(c.to);
        else
            result.quadTo(c.control, c.to);
    }
    return result;
}

} // namespace korvel
