#pragma once

#include "render/CoverageColor.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgb>
#include <QVarLengthArray>
#include <vector>

namespace korvel {

// Lays a rasterizer's coverage of one block of device pixels over what the
// painter holds, source over, through its clip and at its opacity. On an
// image of premultiplied pixels each covered pixel is blended where it
// lies, so the bare pixels of a thin outline's box cost nothing; a painter
// on any other device gets the block's picture drawn by Qt when this ends.
// The painter must draw in device pixels (an identity world transform)
// while this lives; a clip is taken as the region QPainter reports, exact
// for the rectangles and regions that bands and partial redraws clip by.
class CoverageBlend {
public:
    CoverageBlend(QPainter& painter, const QColor& color, const QRect& block);
    ~CoverageBlend();
    CoverageBlend(const CoverageBlend&) = delete;
    CoverageBlend& operator=(const CoverageBlend&) = delete;

    // Whether anything of the block can change.
    bool isEmpty() const { return m_clip.isEmpty(); }

    // The image whose 32-bit pixels `painter` writes, premultiplied or
    // opaque: the painter's own image, or the window's backing store
    // behind a widget's painter. Nothing for any other device or format.
    static QImage* imageBehind(const QPainter& painter);
    // Lays `count` premultiplied pixels source over, as blending does,
    // four at a time where the processor can.
    static void layOver(QRgb* to, const QRgb* from, int count);

    // Lays the coverage of row `y`'s pixels `from` to `to` (device columns,
    // end excluded), a float a pixel from `coverage` on: what `row` with a
    // callback lays, four pixels at a time where the processor can.
    void coverageRow(int y, int from, int to, const float* coverage);
    // Lays the same coverage over all of row `y`'s pixels `from` to `to`.
    void evenRow(int y, int from, int to, float coverage);

    // Lays the coverage of row `y`'s pixels `from` to `to` (device
    // columns, end excluded), which `next()` gives left to right, one call
    // per pixel until the last one that can show.
    template <class Next>
    void row(int y, int from, int to, Next&& next)
    {
        if (!m_picture.empty()) {
            QRgb* out = m_picture.data() + qsizetype(y - m_block.top()) * m_block.width() - m_block.left();
            for (int x = from; x < to; ++x)
                out[x] = m_color->at(float(next()));
            return;
        }
        int x = from;
        forEachClipped(y, from, to, [&](QRgb* line, int left, int right) {
            for (; x < left; ++x)
                next();
            for (; x < right; ++x)
                blend(line[x], m_color->at(float(next())));
        });
    }

private:
    // Calls `lay(line, left, right)` for each stretch of row `y`'s pixels
    // `from` to `to` within the clip, left to right, `line` the row's pixels.
    template <class Lay>
    void forEachClipped(int y, int from, int to, Lay&& lay)
    {
        if (y < m_top || y > m_bottom)
            return;
        QRgb* line = reinterpret_cast<QRgb*>(m_bits + qsizetype(y) * m_stride);
        // The clip's rectangles lie in bands of rows, left to right within
        // a band, never overlapping.
        for (const QRect& r : m_clip) {
            if (y < r.top() || y > r.bottom())
                continue;
            const int left = std::max(from, r.left());
            const int right = std::min(to, r.right() + 1);
            // The rest of the band lies further right, past the pixels given.
            if (left >= to)
                break;
            if (left < right)
                lay(line, left, right);
        }
    }

    // Lays `count` pixels of `coverage` in this colour over `to`.
    void layCoverage(QRgb* to, const float* coverage, int count) const;

    // Source over, rounded as Qt's own blend of premultiplied pixels.
    static void blend(QRgb& d, QRgb s)
    {
        if (s == 0)
            return;
        const uint alpha = qAlpha(s);
        d = alpha == 255 ? s : s + scaled(d, 255 - alpha);
    }
    static QRgb scaled(QRgb pixel, uint a)
    {
        quint64 t = ((quint64(pixel) | (quint64(pixel) << 24)) & 0x00ff00ff00ff00ffULL) * a;
        t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
        t &= 0x00ff00ff00ff00ffULL;
        return QRgb(t) | QRgb(t >> 24);
    }

    QPainter& m_painter;
    QRect m_block;
    const CoverageColor* m_color = nullptr;
    // The clip's rectangles within the block and the device, and the rows
    // they span.
    QVarLengthArray<QRect, 8> m_clip;
    int m_top = 0;
    int m_bottom = -1;
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    // The block's picture, for a device not blended into here.
    std::vector<QRgb> m_picture;
};

} // namespace korvel
