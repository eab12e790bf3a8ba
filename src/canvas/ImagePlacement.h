#pragma once

#include <QSizeF>

namespace korvel {

// The size an inserted picture takes on the canvas.
class ImagePlacement {
public:
    // The longer side of an inserted picture, at most.
    static constexpr double longestSide = 400;
    // The size given to a picture whose own size reads empty.
    static constexpr double fallbackSide = 200;

    // A picture's natural size in points, shrunk to `longestSide` on its
    // longer side when it is larger; a size of 0 or less on either side
    // becomes the fallback square.
    static QSizeF sizeFor(QSizeF natural);
};

} // namespace korvel
