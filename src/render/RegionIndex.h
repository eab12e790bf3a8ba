#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

namespace korvel {

// The rectangles of a region filed by the cells of a coarse grid, so that
// whether a rectangle touches the region is told from the few rectangles
// near it: QRegion looks through all of them, and the region a scattered
// restyle leaves dirty holds hundreds, asked about every element of a big
// drawing. For a rectangle that is not empty it answers as
// QRegion::intersects(QRect) does.
class RegionIndex {
public:
    explicit RegionIndex(const QRegion& region);

    bool intersects(const QRect& rect) const;

private:
    // The cells `rect` (within the bounds) falls in.
    QRect cellsOf(const QRect& rect) const;

    QRect m_bounds;
    int m_cellSize = 1;
    int m_columns = 0;
    std::vector<QRect> m_rects;
    // The rectangles of cell c are m_filed[m_firstOfCell[c]] up to
    // m_filed[m_firstOfCell[c + 1]], as indices into m_rects.
    std::vector<int> m_firstOfCell;
    std::vector<int> m_filed;
};

} // namespace korvel
