#include "render/StrokeRasterizer.h"

#include "render/CoverageColor.h"
#include "render/PlaneDistance.h"

#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {

namespace {

// Device rows drawn at once: the strip's coverage and picture stay small
// however wide the drawing.
constexpr int kStripRows = 64;

// Signed areas that polygon edges leave in the pixels of a strip, so that
// the running sum along a row is each pixel's winding coverage, to a
// fraction of a pixel.
class Coverage {
public:
    Coverage(int width, int rows)
        : m_width(width)
        , m_rows(rows)
        , m_stride(size_t(width) + 2)
        , m_cells(m_stride * size_t(rows), 0.f)
    {
    }

    // An edge in strip pixels. What lies left or right of the strip is laid
    // on that side, which leaves the coverage within it unchanged.
    void edge(QPointF p, QPointF q)
    {
        const double w = m_width;
        if (p.x() >= 0 && p.x() <= w && q.x() >= 0 && q.x() <= w) {
            line(p.x(), p.y(), q.x(), q.y());
            return;
        }
        double cuts[4] = {0, 1, 1, 1};
        int count = 1;
        const double dx = q.x() - p.x();
        for (const double side : {0.0, w}) {
            const double t = dx != 0 ? (side - p.x()) / dx : -1;
            if (t > 0 && t < 1)
                cuts[count++] = t;
        }
        if (count == 3 && cuts[1] > cuts[2])
            std::swap(cuts[1], cuts[2]);
        cuts[count++] = 1;
        for (int i = 0; i + 1 < count; ++i) {
            const QPointF a = p + (q - p) * cuts[i];
            const QPointF b = p + (q - p) * cuts[i + 1];
            line(std::clamp(a.x(), 0.0, w), a.y(), std::clamp(b.x(), 0.0, w), b.y());
        }
    }

    void polygon(const QPointF* points, int count)
    {
        for (int i = 0; i < count; ++i)
            edge(points[i], points[(i + 1) % count]);
    }

    const float* row(int r) const { return m_cells.data() + size_t(r) * m_stride; }

private:
    float* cellsOf(int r) { return m_cells.data() + size_t(r) * m_stride; }

    // Both x within [0, width]: the area right of the edge in each pixel it
    // crosses, and the whole of its height for the pixels further right.
    void line(double x0, double y0, double x1, double y1)
    {
        if (y0 == y1)
            return;
        double direction = 1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            direction = -1;
        }
        const double top = std::max(0.0, y0);
        const double bottom = std::min(double(m_rows), y1);
        if (top >= bottom)
            return;
        const double dxdy = (x1 - x0) / (y1 - y0);
        double x = std::clamp(x0 + (top - y0) * dxdy, 0.0, double(m_width));
        for (int y = int(top); y < bottom; ++y) {
            float* cells = cellsOf(y);
            const double dy = std::min(double(y + 1), bottom) - std::max(double(y), top);
            const double next = std::clamp(x + dxdy * dy, 0.0, double(m_width));
            const double d = dy * direction;
            const double left = std::min(x, next);
            const double right = std::max(x, next);
            const double leftFloor = std::floor(left);
            const int l = int(leftFloor);
            const int r = int(std::ceil(right));
            if (r <= l + 1) {
                const double middle = 0.5 * (x + next) - leftFloor;
                cells[l] += float(d - d * middle);
                cells[l + 1] += float(d * middle);
            } else {
                const double s = 1 / (right - left);
                const double leftPart = left - leftFloor;
                const double first = 0.5 * s * (1 - leftPart) * (1 - leftPart);
                const double rightPart = right - std::ceil(right) + 1;
                const double last = 0.5 * s * rightPart * rightPart;
                cells[l] += float(d * first);
                if (r == l + 2) {
                    cells[l + 1] += float(d * (1 - first - last));
                } else {
                    const double second = s * (1.5 - leftPart);
                    cells[l + 1] += float(d * (second - first));
                    for (int k = l + 2; k < r - 1; ++k)
                        cells[k] += float(d * s);
                    const double beforeLast = second + (r - l - 3) * s;
                    cells[r - 1] += float(d * (1 - beforeLast - last));
                }
                cells[r] += float(d * last);
            }
            x = next;
        }
    }

    int m_width;
    int m_rows;
    size_t m_stride;
    std::vector<float> m_cells;
};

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

// A stroke's points in device pixels, by subpath, with no point repeating
// the one before it.
class DevicePolyline {
public:
    DevicePolyline(const QPainterPath& path, const QTransform& toDevice)
    {
        const int count = path.elementCount();
        m_points.reserve(size_t(count));
        m_starts.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const QPointF p = toDevice.map(QPointF(e.x, e.y));
            const bool start = e.type == QPainterPath::MoveToElement || m_points.empty();
            if (!start && p == m_points.back())
                continue;
            m_points.push_back(p);
            m_starts.push_back(start);
        }
    }

    size_t size() const { return m_points.size(); }
    // Whether a piece starts at point `i`.
    bool startsPiece(size_t i) const { return i + 1 < m_points.size() && !m_starts[i + 1]; }

    // Piece `i` from point `i` to the next, `halfWidth` to either side.
    PieceOutline outline(size_t i, double halfWidth, double miterLimit) const
    {
        PieceOutline o;
        const QPointF a = m_points[i];
        const QPointF b = m_points[i + 1];
        const QPointF d1 = unit(b - a);
        const QPointF n1(-d1.y() * halfWidth, d1.x() * halfWidth);
        o.body[0] = a + n1;
        o.body[1] = b + n1;
        o.body[2] = b - n1;
        o.body[3] = a - n1;
        if (i + 2 >= m_points.size() || m_starts[i + 2])
            return o;
        const QPointF d2 = unit(m_points[i + 2] - b);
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

private:
    static QPointF unit(QPointF v) { return v / planeLength(v); }

    std::vector<QPointF> m_points;
    // Whether each point starts a subpath.
    std::vector<bool> m_starts;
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

void StrokeRasterizer::stroke(QPainter& painter, QPainterPath path, double width, const QColor& color,
    double miterLimit, const QRect& device)
{
    const QTransform toDevice = painter.worldTransform();
    const double halfWidth = width * std::sqrt(std::abs(toDevice.determinant())) / 2;
    if (device.isEmpty() || !(halfWidth > 0) || color.alpha() == 0)
        return;
    const DevicePolyline line(path, toDevice);
    // The stroke lives on in device pixels only: a long one is the most
    // memory a band holds.
    path = QPainterPath();
    if (line.size() < 2)
        return;

    // Each strip's pieces, and the columns they reach.
    const int strips = (device.height() + kStripRows - 1) / kStripRows;
    auto pieces = std::vector<std::vector<quint32>>(size_t(strips));
    std::vector<double> lefts(size_t(strips), INFINITY);
    std::vector<double> rights(size_t(strips), -INFINITY);
    for (quint32 i = 0; i + 1 < line.size(); ++i) {
        if (!line.startsPiece(i))
            continue;
        const QRectF box = line.outline(i, halfWidth, miterLimit).bounds();
        if (box.right() < device.left() || box.left() > device.right() + 1 || box.bottom() < device.top()
            || box.top() > device.bottom() + 1)
            continue;
        const auto stripOf = [&](double y) {
            return int(std::clamp(std::floor((y - device.top()) / kStripRows), 0.0, double(strips - 1)));
        };
        const int first = stripOf(box.top());
        const int last = stripOf(box.bottom());
        for (int s = first; s <= last; ++s) {
            pieces[size_t(s)].push_back(i);
            lefts[size_t(s)] = std::min(lefts[size_t(s)], box.left());
            rights[size_t(s)] = std::max(rights[size_t(s)], box.right());
        }
    }

    const CoverageColor pixelAt(color);
    painter.save();
    painter.resetTransform();
    for (int s = 0; s < strips; ++s) {
        if (pieces[size_t(s)].empty())
            continue;
        const int top = device.top() + s * kStripRows;
        const int rows = std::min(kStripRows, device.bottom() + 1 - top);
        const int left = int(std::clamp(std::floor(lefts[size_t(s)]), double(device.left()), double(device.right() + 1)));
        const int right = int(std::clamp(std::ceil(rights[size_t(s)]), double(device.left()), double(device.right() + 1)));
        if (right <= left)
            continue;
        const QPointF origin(left, top);
        Coverage coverage(right - left, rows);
        for (const quint32 i : pieces[size_t(s)]) {
            PieceOutline o = line.outline(i, halfWidth, miterLimit);
            for (QPointF& p : o.body)
                p -= origin;
            for (int k = 0; k < o.joinCount; ++k)
                o.join[k] -= origin;
            coverage.polygon(o.body, 4);
            if (o.joinCount > 0)
                coverage.polygon(o.join, o.joinCount);
        }
        QImage strip(right - left, rows, QImage::Format_ARGB32_Premultiplied);
        if (strip.isNull())
            break;
        for (int r = 0; r < rows; ++r) {
            const float* cells = coverage.row(r);
            auto* out = reinterpret_cast<QRgb*>(strip.scanLine(r));
            float sum = 0;
            for (int x = 0; x < right - left; ++x) {
                sum += cells[x];
                out[x] = pixelAt.at(std::abs(sum));
            }
        }
        painter.drawImage(QPoint(left, top), strip);
    }
    painter.restore();
}

} // namespace korvel
