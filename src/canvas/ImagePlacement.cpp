/*
 * Replaces empty sizes first, then caps the longer side with one factor, keeping proportions.
 */
#include "canvas/ImagePlacement.h"

#include <algorithm>

namespace korvel {

QSizeF ImagePlacement::sizeFor(QSizeF natural)
{
    double width = natural.width();
    double height = natural.height();
    // Negated so that a NaN side also takes the fallback.
    if (!(width > 0) || !(height > 0)) {
        width = fallbackSide;
        height = fallbackSide;
    }
    if (width > longestSide || height > longestSide) {
        // 800 by 200 gives 0.5, hence 400 by 100.
        const double scale = longestSide / std::max(width, height);
        width *= scale;
        height *= scale;
    }
    return {width, height};
}

} // namespace korvel
