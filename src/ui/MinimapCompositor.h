#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <array>
#include <functional>
#include <optional>
#include <vector>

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

    // Works out once what each pixel of the layers takes; the pictures
    // must outlive it.
    MinimapCompositor(const Layers& layers, const std::optional<Boxes>& boxes, const std::optional<Outline>& outline);
    // Writes the pixels of `area` (device pixels, within the layers) into
    // `out`; calls for areas of other rows may run at once.
    void lay(const Rows& out, const QRegion& area) const;
    // The two at once.
    static void compose(const Rows& out, const QRegion& area, const Layers& layers, const std::optional<Boxes>& boxes,
                        const std::optional<Outline>& outline);

    // Where the pixel centres of one axis fall in the picture: the first of
    // two neighbouring samples and the weight (out of 256) of the second,
    // or the nearest sample alone (weight 0).
    struct Sample {
        int first;
        int second;
        uint weight;
    };

private:
    Layers m_layers;
    std::optional<Boxes> m_boxes;
    QRect m_whole;
    // The device pixels the boxes cover, the picture's column of each and
    // its rows' step.
    QRect m_boxArea;
    std::vector<Sample> m_columns;
    double m_rowStep = 0;
    // The colour of each opacity, alone and over the background inside.
    std::array<QRgb, 256> m_coloured{};
    std::array<QRgb, 256> m_overInside{};
    // The outline's ring: the outer rectangle less the inner one, the
    // cover of each of the ring's columns by both, the columns of its sides.
    QRectF m_outer;
    QRectF m_inner;
    QRect m_ringArea;
    std::vector<double> m_outerColumns;
    std::vector<double> m_innerColumns;
    std::vector<size_t> m_sideColumns;
    QRgb m_ink = 0;
};

} // namespace korvel
