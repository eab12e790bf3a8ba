#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

namespace korvel {

// The region covered by many rectangles, made in one sweep down their rows:
// adding them to a region one by one (or in pairs of growing regions) costs
// about the square of the rectangles it ends with, and an edit of a
// thousand elements names a thousand. The result is the region QRegion's
// own union gives, rectangle for rectangle.
namespace RegionUnion {

QRegion of(const std::vector<QRect>& rects);

} // namespace RegionUnion
} // namespace korvel
