#pragma once

#include "document/KorvelElement.h"

#include <QRectF>

namespace korvel {

// The rectangle with a negative width or height turned to extend left or up
// from its origin, so that it has the same area with a positive size.
inline QRectF normalizedRect(double x, double y, double width, double height)
{
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    return QRectF(x, y, width, height);
}

inline QRectF normalizedBox(const KorvelElement& e)
{
    return normalizedRect(e.x, e.y, e.width, e.height);
}

// Two normalised rectangles meet when their closed x- and y-ranges overlap:
// touching edges count, and a box of zero width or height still meets the
// rectangle it lies in (QRectF::intersects would say no).
inline bool rectsMeet(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace korvel
