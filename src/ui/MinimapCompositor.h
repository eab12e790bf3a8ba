#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <functional>
#include <optional>

namespace korvel {

// Lays the minimap's layers into its pixels in one pass over the rows: the
// rounded background, the kept boxes picture moved, scaled and coloured, the
// view's outline, the cut of both to the rounded shape, the border. The
// minimap lies over the canvas and is laid again at every pan step whose
// bounds move; Qt's general paths would make a pass over every pixel for
// each layer. The arithmetic is Qt's own (premultiplied 8-bit channels, its
// rounding, its bilinear sampling), so the pixels are those the painter
// gives for the same layers, within a level where a scaled sample rounds.
// Only the boxes' opacity is sampled, a byte a pixel, and coloured after:
// away from the rim and the outline a pixel is then one look-up.
class MinimapCompositor {
public:
    MinimapCompositor() = delete;

    // The kept layers, all of the minimap's size in device pixels and
    // premultiplied: the opaque background, the rounded shape (whose alpha
    // cuts the content) and the border over everything. Where the shape is
    // whole and the border clear, the background is `inside`.
    struct Layers {
        const QImage& background;
        const QImage& shape;
        const QImage& border;
        QRgb inside;
    };
    // The kept boxes' opacity (Format_Alpha8) drawn into `place` (device
    // pixels) in `colour` (whose alpha is left out), sampled bilinearly when
    // `smooth`, else the nearest pixel.
    struct Boxes {
        const QImage& opacity;
        QRectF place;
        bool smooth;
        QColor colour;
    };
    // A rectangle stroked `width` wide about its edges, with mitred corners
    // (device pixels).
    struct Outline {
        QRectF rect;
        double width;
        QColor colour;
    };

    // Where the pixels go: the start of the minimap's device row y.
    using Rows = std::function<QRgb*(int y)>;
    // The rows of an image of the layers' size.
    static Rows rowsOf(QImage& image);

    // Writes the pixels of `area` (device pixels, within the layers) into
    // `out`.
    static void compose(const Rows& out, const QRegion& area, const Layers& layers, const std::optional<Boxes>& boxes,
                        const std::optional<Outline>& outline);
};

} // namespace korvel
