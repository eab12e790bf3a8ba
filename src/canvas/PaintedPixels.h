#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace korvel {

// The pixels a widget's painter draws into, reached directly while the
// painter lays each logical pixel on a block of ratio × ratio device pixels
// of an image at a whole offset. Kept pixels are then copied and shadows
// laid over row by row within the painted area: through the painter each
// rectangle of an area of many costs a clip change, a dispatch and, for a
// large copy, a hand-over to Qt's threads.
class PaintedPixels {
public:
    // The pixels behind `painter`, fresh from its begin on a widget painted
    // over `area` (logical pixels) at the whole device pixel ratio `ratio`;
    // nothing when they cannot be written directly: another device or
    // pixel format, a transform other than the ratio and a whole offset.
    static std::optional<PaintedPixels> of(const QPainter& painter, const QRegion& area, qreal ratio);
    // Whether `painter`, begun on `widget`, paints the window's own pixels
    // (its backing store) rather than those of a grab.
    static bool paintsWindow(const QPainter& painter, const QWidget& widget);

    // The painted area in the widget's device pixels, within the image and
    // the painter's clip.
    const QRegion& area() const { return m_area; }
    // The painted area within `logical` (widget pixels).
    QRegion within(const QRegion& logical) const;

    // The start of the widget's device row `y` in the image; only the
    // painted area's pixels may be written.
    QRgb* row(int y) const { return line(y + m_offset.y()) + m_offset.x(); }

    // Whether copies of `from` come out as the painter's copy would: 32-bit
    // premultiplied pixels, known to be `opaque` where the image keeps no
    // alpha.
    bool copies(const QImage& from, bool opaque) const;
    // Whether `from` can be laid over: 32-bit premultiplied pixels.
    static bool laysOver(const QImage& from);

    // Copies the pixels of `from` at `source` to the widget's device pixels
    // at `to`, which the caller takes from the painted area; what lies
    // outside `from` or the image is left out.
    void copy(const QImage& from, const QRect& source, QPoint to);
    // Lays the pixels of `from` at `source` over those at `to`, source over,
    // likewise.
    void layOver(const QImage& from, const QRect& source, QPoint to);
    // Moves the image's own pixels by `by` (widget pixels) onto the painted
    // area within `logical`, whose sources the caller knows lie in the
    // image, and leaves what they cover out of the area still to paint.
    // Each row is taken before anything lands on it, whatever the
    // direction; a big area is moved by the band threads.
    void move(const QRegion& logical, QPoint by);

    // A picture laid over the painted area: its pixel (0, 0) lies on the
    // widget's device pixel `at`; it is laid within `area` (widget pixels).
    struct Layer {
        const QImage* picture;
        QPoint at;
        QRegion area;
    };
    // Fills rectangles of the painted area (device pixels) with copies; it
    // is called on any thread, with rectangles of one slice of rows each.
    using Filler = std::function<void(PaintedPixels&, const QRect&)>;
    // The whole paint of a frame in one pass of the band threads, each
    // taking a slice of rows: it moves the kept pixels as move() does, then
    // fills the rest of the painted area with `fill`, then lays `layers`
    // over that rest in their order. The rest stays the area, for what is
    // laid over it later.
    void paint(const QRegion& logical, QPoint by, const Filler& fill, const QList<Layer>& layers);

private:
    PaintedPixels(QImage& image, QPoint offset, int ratio, QRegion area);

    // Moves the pixels onto `landing` by `shift` (device pixels of the
    // widget), then fills `rest` with `fill`, when given, and lays `layers`
    // over it, slice by slice of the rows.
    void paintRows(const QRegion& landing, QPoint shift, const QRegion& rest, const Filler* fill,
                   const QList<Layer>& layers);

    // What of `source` `from` holds and whose place at `to` the
    // image holds; `target` gets where that lands in the image.
    QRect clipped(const QImage& from, const QRect& source, QPoint to, QPoint* target) const;

    QRgb* line(int y) const { return reinterpret_cast<QRgb*>(m_bits + y * m_stride); }

    QImage* m_image;
    uchar* m_bits;
    qsizetype m_stride;
    // Where the widget's device pixel (0, 0) lies in the image.
    QPoint m_offset;
    int m_ratio;
    QRegion m_area;
};

} // namespace korvel
