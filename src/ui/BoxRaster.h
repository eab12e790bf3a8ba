#pragma once

#include <QImage>
#include <QRectF>
#include <vector>

namespace korvel {

// Paints the opacity of many translucent boxes at a cost that does not grow
// with their size: each box adds its pixel coverage through a summed table
// (16 entries per box, one pass over the pixels at the end). Where k boxes
// overlap each lies over the others, as separate fills of one colour would;
// box edges are antialiased by their coverage of each pixel. The picture
// holds only the opacity, one byte a pixel (Format_Alpha8): its colour is
// given where it is laid.
class BoxRaster {
public:
    // An image of `pixels` device pixels.
    explicit BoxRaster(QSize pixels);

    // A box in device pixels; the part outside the image is dropped.
    void add(const QRectF& box);
    // Takes back a box added before, as if it had never been added.
    void remove(const QRectF& box);
    // Each box covers with `opacity` over the others.
    QImage image(double opacity);
    // Brings `image`, made by image() with the same opacity, up to date with
    // the boxes added or removed since; only the pixels they touch are
    // painted again. Returns those pixels.
    QRect refresh(QImage& image, double opacity);

private:
    void accumulate(const QRectF& box, double weight);
    // Paints the pixels of `area`; the coverage sums run from the origin.
    void paint(QImage& image, double opacity, const QRect& area) const;

    int m_width;
    int m_height;
    // Second differences of the coverage, one spare row and column.
    std::vector<double> m_table;
    // The pixels whose coverage changed since the last picture.
    QRect m_changed;
};

} // namespace korvel
