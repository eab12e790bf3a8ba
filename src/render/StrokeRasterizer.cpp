#include "render/StrokeRasterizer.h"

#include "render/CoverageCells.h"
#include "render/DevicePixels.h"
#include "render/PlaneDistance.h"
#include "render/ScratchBuffer.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {

namespace {

// Device rows drawn at once: the strip's coverage and picture stay small
// however wide the drawing.
constexpr int kStripRows = 64;

// The polygons one piece of the stroke covers: its own rectangle, and the
// join with the piece after it on the outer side of the turn.
struct PieceOutline {
    QPointF body[4];
    QPointF join[4];
    int joinCount = 0;

    QRectF bounds() const
    {
        double left = body[0].x(), right = left, top = body[0].y(), bottom = top;
        const auto grow = [&](QPointF p) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        };
        for (const QPointF& p : body)
            grow(p);
        for (int i = 0; i < joinCount; ++i)
            grow(join[i]);
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
};

QPointF unit(QPointF v)
{
    return v / planeLength(v);
}

// Piece `i` of `points` from point `i` to the next, `halfWidth` to either
// side; `last` whether no piece follows it in its subpath.
PieceOutline outline(const std::vector<QPointF>& points, size_t i, bool last, double halfWidth, double miterLimit)
{
    PieceOutline o;
    const QPointF a = points[i];
    const QPointF b = points[i + 1];
    const QPointF d1 = unit(b - a);
    const QPointF n1(-d1.y() * halfWidth, d1.x() * halfWidth);
    o.body[0] = a + n1;
    o.body[1] = b + n1;
    o.body[2] = b - n1;
    o.body[3] = a - n1;
    if (last)
        return o;
    const QPointF d2 = unit(points[i + 2] - b);
    const double cross = d1.x() * d2.y() - d1.y() * d2.x();
    const double dot = d1.x() * d2.x() + d1.y() * d2.y();
    // Straight on, or turned right back: the rectangles meet whole.
    if (std::abs(cross) < 1e-9)
        return o;
    // Offsets to the outer side of the turn.
    const double side = cross > 0 ? -1 : 1;
    const QPointF o1 = n1 * side;
    const QPointF o2 = QPointF(-d2.y() * halfWidth, d2.x() * halfWidth) * side;
    o.join[0] = b;
    o.join[1] = b + o1;
    // The miter over the stroke width is 1 / cos(half the turn); past
    // the limit the join is cut straight across.
    const double halfTurnCos = std::sqrt(std::max(0.0, (1 + dot) / 2));
    if (halfTurnCos * miterLimit >= 1) {
        o.join[2] = b + (o1 + o2) / (1 + dot);
        o.join[3] = b + o2;
        o.joinCount = 4;
    } else {
        o.join[2] = b + o2;
        o.joinCount = 3;
    }
    // Wound as the rectangles are, so that the edges they share cancel
    // rather than leave a seam.
    if (cross > 0)
        std::reverse(o.join, o.join + o.joinCount);
    return o;
}

struct SparePoints {
    std::vector<QPointF> points;
    std::vector<bool> starts;
};

SparePoints& sparePoints()
{
    thread_local SparePoints spare;
    return spare;
}

// Points and outlines a thread keeps between strokes: as many as an
// element's stroke has before it is cut to the area drawn.
constexpr size_t kKeptPoints = 4096;

// What one stroke's draw works with, kept by its thread for the next: the
// outlines of its pieces, and for each strip the pieces that reach it and
// the columns they reach. A strip's entry is an outline kept here or, past
// kKeptPoints of them, marked by kOutlineAgain, the index of the piece's
// first point, outlined again where drawn: a huge scribble's draw holds no
// outline per piece.
constexpr quint32 kOutlineAgain = quint32(1) << 31;

struct StripScratch {
    std::vector<PieceOutline> outlines;
    std::vector<std::vector<quint32>> pieces;
    std::vector<double> lefts;
    std::vector<double> rights;

    // Keeps no more than a small stroke's strips need.
    void release()
    {
        releaseScratch(outlines, kKeptPoints);
        size_t kept = 0;
        for (const std::vector<quint32>& strip : pieces)
            kept += strip.capacity();
        if (kept > kKeptScratch)
            std::vector<std::vector<quint32>>().swap(pieces);
        releaseScratch(lefts, kKeptPoints);
        releaseScratch(rights, kKeptPoints);
    }
};

} // namespace

bool StrokeRasterizer::canDraw(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (!device || device->devicePixelRatio() != 1)
        return false;
    const QTransform t = painter.worldTransform();
    const double x = t.m11() * t.m11() + t.m12() * t.m12();
    const double y = t.m21() * t.m21() + t.m22() * t.m22();
    const double skew = t.m11() * t.m21() + t.m12() * t.m22();
    return t.type() < QTransform::TxProject && x > 0 && std::isfinite(x) && std::abs(x - y) <= 1e-9 * x
        && std::abs(skew) <= 1e-9 * x;
}

StrokeRasterizer::Polyline::Polyline(const QTransform& toDevice)
    : m_toDevice(toDevice)
{
    m_points.swap(sparePoints().points);
    m_starts.swap(sparePoints().starts);
    m_points.clear();
    m_starts.clear();
}

StrokeRasterizer::Polyline::~Polyline()
{
    releaseScratch(m_points, kKeptPoints);
    if (m_starts.capacity() > kKeptPoints)
        std::vector<bool>().swap(m_starts);
    m_points.swap(sparePoints().points);
    m_starts.swap(sparePoints().starts);
}

void StrokeRasterizer::Polyline::moveTo(QPointF p)
{
    m_points.push_back(m_toDevice(p));
    m_starts.push_back(true);
}

void StrokeRasterizer::Polyline::lineTo(QPointF p)
{
    const QPointF at = m_toDevice(p);
    if (m_points.empty()) {
        m_points.push_back(at);
        m_starts.push_back(true);
    } else if (at != m_points.back()) {
        m_points.push_back(at);
        m_starts.push_back(false);
    }
}

void StrokeRasterizer::Polyline::add(const QPainterPath& path)
{
    const int count = path.elementCount();
    m_points.reserve(m_points.size() + size_t(count));
    m_starts.reserve(m_starts.size() + size_t(count));
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement)
            moveTo(QPointF(e.x, e.y));
        else
            lineTo(QPointF(e.x, e.y));
    }
}

bool StrokeRasterizer::Polyline::startsPiece(size_t i) const
{
    return i + 1 < m_points.size() && !m_starts[i + 1];
}

bool StrokeRasterizer::Polyline::endsSubpath(size_t i) const
{
    return i + 2 >= m_points.size() || m_starts[i + 2];
}

void StrokeRasterizer::stroke(QPainter& painter, const Polyline& line, double width, const QColor& color,
    double miterLimit, const QRect& device)
{
    const QTransform toDevice = painter.worldTransform();
    const double halfWidth = width * std::sqrt(std::abs(toDevice.determinant())) / 2;
    if (device.isEmpty() || !(halfWidth > 0) || color.alpha() == 0 || line.m_points.size() < 2)
        return;
    const std::vector<QPointF>& points = line.m_points;
    const auto outlineOf = [&](size_t i) { return outline(points, i, line.endsSubpath(i), halfWidth, miterLimit); };

    // Strips sit at whole multiples of their height on the device, wherever
    // the area drawn starts.
    const int firstStrip = int(std::floor(double(device.top()) / kStripRows));
    const int strips = int(std::floor(double(device.bottom()) / kStripRows)) - firstStrip + 1;
    thread_local StripScratch scratch;
    std::vector<PieceOutline>& outlines = scratch.outlines;
    std::vector<std::vector<quint32>>& pieces = scratch.pieces;
    outlines.clear();
    if (pieces.size() < size_t(strips))
        pieces.resize(size_t(strips));
    for (int s = 0; s < strips; ++s)
        pieces[size_t(s)].clear();
    scratch.lefts.assign(size_t(strips), INFINITY);
    scratch.rights.assign(size_t(strips), -INFINITY);
    // Every corner of a piece's outline lies within this of one of its two
    // points: half the width across, and a miter at most the limit times
    // that; a pixel more for rounding. A band of a partial redraw meets few
    // of an element's pieces, and the rest are passed over unoutlined.
    const double reach = halfWidth * std::max(1.0, miterLimit) + 1;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (!line.startsPiece(i))
            continue;
        const QPointF a = points[i];
        const QPointF b = points[i + 1];
        if (std::max(a.y(), b.y()) + reach < device.top() || std::min(a.y(), b.y()) - reach > device.bottom() + 1
            || std::max(a.x(), b.x()) + reach < device.left() || std::min(a.x(), b.x()) - reach > device.right() + 1)
            continue;
        const PieceOutline o = outlineOf(i);
        const QRectF box = o.bounds();
        if (box.right() < device.left() || box.left() > device.right() + 1 || box.bottom() < device.top()
            || box.top() > device.bottom() + 1)
            continue;
        const auto stripOf = [&](double y) {
            return int(std::clamp(std::floor(y / kStripRows) - firstStrip, 0.0, double(strips - 1)));
        };
        const int first = stripOf(box.top());
        const int last = stripOf(box.bottom());
        quint32 entry = quint32(i) | kOutlineAgain;
        if (outlines.size() < kKeptPoints) {
            entry = quint32(outlines.size());
            outlines.push_back(o);
        }
        for (int s = first; s <= last; ++s) {
            pieces[size_t(s)].push_back(entry);
            scratch.lefts[size_t(s)] = std::min(scratch.lefts[size_t(s)], box.left());
            scratch.rights[size_t(s)] = std::max(scratch.rights[size_t(s)], box.right());
        }
    }

    thread_local CoverageCells coverage;
    const DevicePixels inDevice(painter);
    for (int s = 0; s < strips; ++s) {
        if (pieces[size_t(s)].empty())
            continue;
        const int top = std::max(device.top(), (firstStrip + s) * kStripRows);
        const int rows = std::min((firstStrip + s + 1) * kStripRows, device.bottom() + 1) - top;
        const int left
            = int(std::clamp(std::floor(scratch.lefts[size_t(s)]), double(device.left()), double(device.right() + 1)));
        const int right
            = int(std::clamp(std::ceil(scratch.rights[size_t(s)]), double(device.left()), double(device.right() + 1)));
        if (right <= left || rows <= 0)
            continue;
        const QPointF origin(left, top);
        coverage.reset(right - left, rows);
        for (const quint32 entry : pieces[size_t(s)]) {
            PieceOutline o = entry & kOutlineAgain ? outlineOf(entry & ~kOutlineAgain) : outlines[entry];
            for (QPointF& p : o.body)
                p -= origin;
            for (int k = 0; k < o.joinCount; ++k)
                o.join[k] -= origin;
            coverage.polygon(o.body, 4);
            if (o.joinCount > 0)
                coverage.polygon(o.join, o.joinCount);
        }
        coverage.paint(painter, QPoint(left, top), color);
    }
    scratch.release();
    coverage.trim();
}

} // namespace korvel
