#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <vector>

namespace korvel {

// Paints many boxes of one translucent colour at a cost that does not grow
// with their size: each box adds its pixel coverage through a summed table
// (16 entries per box, one pass over the pixels at the end). Where k boxes
// overlap the colour lies k times over itself, as separate fills would; box
// edges are antialiased by their coverage of each pixel.
class BoxRaster {
public:
    // An image of `pixels` device pixels.
    explicit BoxRaster(QSize pixels);

    // A box in device pixels; the part outside the image is dropped.
    void add(const QRectF& box);
    // Takes back a box added before, as if it had never been added.
    void remove(const QRectF& box);
    // Each box covers with `colour` (its alpha included) over the others.
    QImage image(const QColor& colour);
    // Brings `image`, made by image() with the same colour, up to date with
    // the boxes added or removed since; only the pixels they touch are
    // painted again. Returns those pixels.
    QRect refresh(QImage& image, const QColor& colour);

private:
    void accumulate(const QRectF& box, double weight);
    // Paints the pixels of `area`; the coverage sums run from the origin.
    void paint(QImage& image, const QColor& colour, const QRect& area) const;

    int m_width;
    int m_height;
    // Second differences of the coverage, one spare row and column.
    std::vector<double> m_table;
    // The pixels whose coverage changed since the last picture.
    QRect m_changed;
};

} // namespace korvel
