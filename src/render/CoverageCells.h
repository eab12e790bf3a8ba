#pragma once

#include "render/RowRuns.h"

#include <QColor>

#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <vector>

namespace korvel {

// Signed areas that polygon edges leave in the pixels of a block of device
// pixels, so that the running sum along a row is each pixel's winding
// coverage. Polygons wound alike add up, clamped to the whole pixel, as a
// non-zero fill of them does. Kept in doubles: a pixel's sum then comes out
// the same to far below a step of colour wherever the block starts, so a
// partial redraw shows what a full one does.
class CoverageCells {
public:
    // Empties the cells for a block `width` pixels wide and `rows` high,
    // reusing the storage: only what the last block touched is cleared.
    void reset(int width, int rows);

    // An edge in block pixels. What lies left or right of the block is laid
    // on that side, which leaves the coverage within it unchanged.
    void edge(QPointF p, QPointF q);
    void polygon(const QPointF* points, int count);

    // Paints the block in `color` by coverage, its top left at `origin` in
    // the painter's coordinates (device pixels), through its clip and at
    // its opacity; pixels no edge came near are not visited.
    void paint(QPainter& painter, QPoint origin, const QColor& color);

    // Lets go of storage grown past what a small shape needs, so that a
    // thread kept for later holds no picture-wide strip.
    void trim();

private:
    double* cellsOf(int r) { return m_cells.data() + size_t(r) * m_stride; }
    void line(double x0, double y0, double x1, double y1);
    void cross(int y, double x, double next, double dy, double direction);
    void clear();

    int m_width = 0;
    int m_rows = 0;
    size_t m_stride = 0;
    // Every cell is zero but those within the rows' runs.
    std::vector<double> m_cells;
    std::vector<RowRuns> m_runs;
    // One row's coverage as it is blended.
    std::vector<float> m_row;
};

} // namespace korvel
