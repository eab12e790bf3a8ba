#pragma once

#include <QPointF>
#include <cmath>
#include <initializer_list>

namespace korvel {

// Sums and scalings of huge document coordinates can overflow to infinity
// (and then to NaN); such results are dropped rather than written, so the
// scene only ever holds finite numbers.
inline bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

inline bool isFinitePoint(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace korvel
