#pragma once

#include "document/ElementEnums.h"

#include <QColor>
#include <QList>
#include <QPen>

namespace korvel {

// Pens as elements are stroked: butt caps, miter joins with a limit of 10
// (sharper joins are bevelled),
// and dash patterns given in world units (Qt counts dashes in pen widths).
class StrokePen {
public:
    // The element's dash lengths in world units: dashed [4w, 3w], dotted
    // [w, 2w], solid none.
    static QList<double> dashLengths(StrokeStyle style, double strokeWidth);

    // A pen of `width` with the given dash lengths in world units. A width of
    // zero or less has no dash length to scale by and strokes solid.
    static QPen make(const QColor& color, double width, const QList<double>& dashLengths = {});
};

} // namespace korvel
