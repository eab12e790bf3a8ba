/*
 * Tells whether a rectangle touches a region by testing only the region's rectangles filed under
 * the grid cells it covers. The constructor files each rectangle's index under every cell it
 * overlaps, in one array that m_firstOfCell divides by cell, and intersects reads it back. A
 * region of one rectangle or none gets no grid, so intersects must settle those cases before it
 * calls cellsOf.
 */
#include "render/RegionIndex.h"

#include <algorithm>

namespace korvel {

namespace {

// Cells along the longer side of the bounds: small enough that a cell holds
// few rectangles, few enough that filing a big one stays cheap.
constexpr int kCellsAlong = 64;
constexpr int kLeastCellSize = 16;

} // namespace

RegionIndex::RegionIndex(const QRegion& region)
    : m_bounds(region.boundingRect())
    , m_rects(region.begin(), region.end())
{
    if (m_rects.size() <= 1)
        return;
    const int longer = std::max(m_bounds.width(), m_bounds.height());
    m_cellSize = std::max(kLeastCellSize, (longer + kCellsAlong - 1) / kCellsAlong);
    m_columns = (m_bounds.width() + m_cellSize - 1) / m_cellSize;
    const int rows = (m_bounds.height() + m_cellSize - 1) / m_cellSize;
    // Counted first, then filed in place: one array for every cell.
    m_firstOfCell.assign(size_t(m_columns) * size_t(rows) + 1, 0);
    const auto eachCell = [this](const QRect& rect, const auto& visit) {
        const QRect cells = cellsOf(rect);
        for (int y = cells.top(); y <= cells.bottom(); ++y)
            for (int x = cells.left(); x <= cells.right(); ++x)
                visit(size_t(y) * size_t(m_columns) + size_t(x));
    };
    // Counting one place up lets the running sum give each cell's start: counts 2, 0, 1 become 0,
    // 2, 2, 3, where the last entry is the total.
    for (const QRect& r : m_rects)
        eachCell(r, [this](size_t cell) { ++m_firstOfCell[cell + 1]; });
    for (size_t c = 1; c < m_firstOfCell.size(); ++c)
        m_firstOfCell[c] += m_firstOfCell[c - 1];
    m_filed.resize(size_t(m_firstOfCell.back()));
    std::vector<int> next(m_firstOfCell.begin(), m_firstOfCell.end() - 1);
    for (int i = 0; i < int(m_rects.size()); ++i)
        eachCell(m_rects[size_t(i)], [&](size_t cell) { m_filed[size_t(next[cell]++)] = i; });
}

QRect RegionIndex::cellsOf(const QRect& rect) const
{
    // Cutting to the bounds keeps the indices inside the grid, provided the two overlap. Right and
    // bottom are inclusive: with cells of 16, offsets 10 to 40 give cells 0 to 2.
    const QRect within = rect & m_bounds;
    return QRect(QPoint((within.left() - m_bounds.left()) / m_cellSize, (within.top() - m_bounds.top()) / m_cellSize),
        QPoint((within.right() - m_bounds.left()) / m_cellSize, (within.bottom() - m_bounds.top()) / m_cellSize));
}

bool RegionIndex::intersects(const QRect& rect) const
{
    if (m_rects.empty() || !rect.intersects(m_bounds))
        return false;
    // The bounds of a single rectangle are that rectangle, so the test above has already answered.
    if (m_rects.size() == 1)
        return true;
    const QRect cells = cellsOf(rect);
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x) {
            const size_t cell = size_t(y) * size_t(m_columns) + size_t(x);
            for (int k = m_firstOfCell[cell]; k < m_firstOfCell[cell + 1]; ++k)
                if (m_rects[size_t(m_filed[size_t(k)])].intersects(rect))
                    return true;
        }
    return false;
}

} // namespace korvel
