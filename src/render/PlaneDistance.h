#pragma once

#include <QPointF>
#include <cmath>

namespace korvel {

// The length of the vector from the origin to `v`. The plain square root
// costs a fraction of std::hypot, which long strokes call millions of times;
// hypot's care is kept for lengths whose squares overflow.
inline double planeLength(QPointF v)
{
    const double squared = v.x() * v.x() + v.y() * v.y();
    return std::isfinite(squared) ? std::sqrt(squared) : std::hypot(v.x(), v.y());
}

} // namespace korvel
