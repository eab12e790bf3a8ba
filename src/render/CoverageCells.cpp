#include "render/CoverageCells.h"

#include "render/CoverageBlend.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Cells a thread keeps between shapes.
constexpr size_t kKeptCells = 1 << 16;

// A running sum below this colours no pixel: coverage is rounded to 255ths.
constexpr double kBareSum = 0.4 / 255;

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
    m_runs.assign(size_t(m_rows), RowRuns());
}

void CoverageCells::clear()
{
    for (int r = 0; r < int(m_runs.size()) && r < m_rows; ++r)
        if (!m_runs[size_t(r)].isEmpty())
            for (const RowRuns::Run& run : m_runs[size_t(r)].ordered())
                std::fill(cellsOf(r) + run.from, cellsOf(r) + run.to, 0.0);
    m_runs.clear();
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
    if (count <= 0)
        return;
    // The closing edge apart: a remainder per edge costs a division, and a
    // dot's edges are a fraction of a pixel each.
    for (int i = 0; i + 1 < count; ++i)
        edge(points[i], points[i + 1]);
    edge(points[count - 1], points[0]);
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
    // An edge within one row, as most of a small polygon's are, is walked
    // from end to end without its slope.
    if (y0 >= 0 && y1 <= m_rows && y1 <= std::floor(y0) + 1) {
        cross(int(y0), x0, x1, y1 - y0, direction);
        return;
    }
    const double dxdy = (x1 - x0) / (y1 - y0);
    double x = std::clamp(x0 + (top - y0) * dxdy, 0.0, double(m_width));
    for (int y = int(top); y < bottom; ++y) {
        const double dy = std::min(double(y + 1), bottom) - std::max(double(y), top);
        const double next = std::clamp(x + dxdy * dy, 0.0, double(m_width));
        cross(y, x, next, dy, direction);
        x = next;
    }
}

// Row `y` crossed `dy` high from `x` to `next`.
void CoverageCells::cross(int y, double x, double next, double dy, double direction)
{
    double* cells = cellsOf(y);
    const double d = dy * direction;
    const double left = std::min(x, next);
    const double right = std::max(x, next);
    // Both at least zero: truncation rounds down, and a compare up.
    const int l = int(left);
    const double leftFloor = l;
    const int truncatedRight = int(right);
    const int r = truncatedRight + (right > truncatedRight);
    m_runs[size_t(y)].take(l, std::max(r, l + 1));
    if (r <= l + 1) {
        const double middle = 0.5 * (x + next) - leftFloor;
        cells[l] += (d - d * middle);
        cells[l + 1] += (d * middle);
        return;
    }
    const double s = 1 / (right - left);
    const double leftPart = left - leftFloor;
    const double first = 0.5 * s * (1 - leftPart) * (1 - leftPart);
    const double rightPart = right - r + 1;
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

void CoverageCells::paint(QPainter& painter, QPoint origin, const QColor& color)
{
    if (m_width == 0 || m_rows == 0)
        return;
    CoverageBlend blend(painter, color, QRect(origin, QSize(m_width, m_rows)));
    if (blend.isEmpty())
        return;
    if (m_row.size() < size_t(m_width))
        m_row.resize(size_t(m_width));
    float* const coverage = m_row.data();
    for (int r = 0; r < m_rows; ++r) {
        if (m_runs[size_t(r)].isEmpty())
            continue;
        const int y = origin.y() + r;
        const double* const row = m_cells.data() + size_t(r) * m_stride;
        // Left of the first run the running sum is zero; between runs and
        // right of the last it holds still, at zero unless a filled
        // polygon spans the gap.
        double sum = 0;
        int at = 0;
        for (const RowRuns::Run& run : m_runs[size_t(r)].ordered()) {
            const int from = std::min(run.from, m_width);
            const int to = std::min(run.to, m_width);
            if (at < from && std::abs(sum) >= kBareSum)
                blend.evenRow(y, origin.x() + at, origin.x() + from, float(std::min(1.0, std::abs(sum))));
            for (int x = from; x < to; ++x) {
                sum += row[x];
                coverage[x] = float(std::min(1.0, std::abs(sum)));
            }
            blend.coverageRow(y, origin.x() + from, origin.x() + to, coverage + from);
            for (int x = to; x < run.to; ++x)
                sum += row[x];
            at = to;
        }
    }
}

void CoverageCells::trim()
{
    clear();
    if (m_cells.capacity() > kKeptCells)
        std::vector<double>().swap(m_cells);
    if (m_row.capacity() > kKeptCells)
        std::vector<float>().swap(m_row);
    m_width = 0;
    m_rows = 0;
}

} // namespace korvel
