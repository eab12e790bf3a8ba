#include "render/CoverageCells.h"

#include "render/CoverageBlend.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Cells a thread keeps between shapes.
constexpr size_t kKeptCells = 1 << 16;

} // namespace

void CoverageCells::reset(int width, int rows)
{
    clear();
    m_width = std::max(0, width);
    m_rows = std::max(0, rows);
    // A cell either side of the row takes what the edges lay beside it.
    m_stride = size_t(m_width) + 2;
    const size_t size = m_stride * size_t(m_rows);
    if (m_cells.size() < size)
        m_cells.resize(size, 0.0);
    m_spans.assign(size_t(m_rows), RowSpan());
}

void CoverageCells::clear()
{
    for (int r = 0; r < int(m_spans.size()) && r < m_rows; ++r)
        if (const RowSpan& span = m_spans[size_t(r)]; !span.isEmpty())
            std::fill(cellsOf(r) + span.from, cellsOf(r) + span.to, 0.0);
    m_spans.clear();
}

void CoverageCells::edge(QPointF p, QPointF q)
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

void CoverageCells::polygon(const QPointF* points, int count)
{
    for (int i = 0; i < count; ++i)
        edge(points[i], points[(i + 1) % count]);
}

// Both x within [0, width]: the area right of the edge in each pixel it
// crosses, and the whole of its height for the pixels further right.
void CoverageCells::line(double x0, double y0, double x1, double y1)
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
        double* cells = cellsOf(y);
        const double dy = std::min(double(y + 1), bottom) - std::max(double(y), top);
        const double next = std::clamp(x + dxdy * dy, 0.0, double(m_width));
        const double d = dy * direction;
        const double left = std::min(x, next);
        const double right = std::max(x, next);
        const double leftFloor = std::floor(left);
        const int l = int(leftFloor);
        const int r = int(std::ceil(right));
        m_spans[size_t(y)].take(l, std::max(r, l + 1));
        if (r <= l + 1) {
            const double middle = 0.5 * (x + next) - leftFloor;
            cells[l] += (d - d * middle);
            cells[l + 1] += (d * middle);
        } else {
            const double s = 1 / (right - left);
            const double leftPart = left - leftFloor;
            const double first = 0.5 * s * (1 - leftPart) * (1 - leftPart);
            const double rightPart = right - std::ceil(right) + 1;
            const double last = 0.5 * s * rightPart * rightPart;
            cells[l] += (d * first);
            if (r == l + 2) {
                cells[l + 1] += (d * (1 - first - last));
            } else {
                const double second = s * (1.5 - leftPart);
                cells[l + 1] += (d * (second - first));
                for (int k = l + 2; k < r - 1; ++k)
                    cells[k] += (d * s);
                const double beforeLast = second + (r - l - 3) * s;
                cells[r - 1] += (d * (1 - beforeLast - last));
            }
            cells[r] += (d * last);
        }
        x = next;
    }
}

void CoverageCells::paint(QPainter& painter, QPoint origin, const QColor& color) const
{
    if (m_width == 0 || m_rows == 0)
        return;
    CoverageBlend blend(painter, color, QRect(origin, QSize(m_width, m_rows)));
    if (blend.isEmpty())
        return;
    for (int r = 0; r < m_rows; ++r) {
        const RowSpan& span = m_spans[size_t(r)];
        // Left of the span the running sum is zero; right of it, the edges
        // of closed polygons have cancelled out.
        const int to = std::min(span.to, m_width);
        if (span.from >= to)
            continue;
        const double* cell = m_cells.data() + size_t(r) * m_stride + span.from;
        double sum = 0;
        blend.row(origin.y() + r, origin.x() + span.from, origin.x() + to, [&] {
            sum += *cell++;
            return std::min(1.0, std::abs(sum));
        });
    }
}

void CoverageCells::trim()
{
    clear();
    if (m_cells.capacity() > kKeptCells)
        std::vector<double>().swap(m_cells);
    m_width = 0;
    m_rows = 0;
}

} // namespace korvel
