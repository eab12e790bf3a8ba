#include "ui/MinimapCompositor.h"

#include "render/CoverageBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

namespace {

// Each channel of a premultiplied pixel times a / 255, rounded as Qt rounds.
inline QRgb byteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint u = ((x >> 8) & 0xff00ff) * a;
    u = (u + ((u >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return u | t;
}

// Qt skips the blend for an opaque or a clear source; the sum gives the
// same there (a product with 0 is 0, with 255 the pixel itself), without the
// branches, so the loops over a row can run several pixels at once.
inline QRgb over(QRgb source, QRgb destination)
{
    return source + byteMul(destination, qAlpha(~source));
}

// A position in 16.16 fixed point, as Qt's image sampling steps through it.
constexpr int kFixed = 1 << 16;

// Where the pixel centres of one axis fall in the picture: the first of two
// neighbouring samples and the weight (out of 256) of the second, or the
// nearest sample alone. Samples beyond the picture repeat its edge.
struct Sample {
    int first;
    int second;
    uint weight;
};

Sample sampleAt(int pixel, double origin, double step, int count, bool smooth)
{
    const double at = (pixel + 0.5 - origin) * step;
    if (!smooth) {
        const int nearest = std::clamp(int(std::floor(at)), 0, count - 1);
        return {nearest, nearest, 0};
    }
    const int fixed = int(at * kFixed) - kFixed / 2;
    int first = fixed >> 16;
    int second = first + 1;
    if (first < 0)
        first = second = 0;
    else if (first >= count - 1)
        first = second = count - 1;
    return {first, second, uint(fixed & 0xffff) >> 8};
}

// Two pixels mixed by `weight` / 256 of the second, Qt's way: red and blue,
// then alpha and green, each pair in one word.
inline void mix(QRgb a, QRgb b, uint weight, uint& redBlue, uint& alphaGreen)
{
    const uint keep = 256 - weight;
    redBlue = (((a & 0xff00ff) * keep + (b & 0xff00ff) * weight) >> 8) & 0xff00ff;
    alphaGreen = ((((a >> 8) & 0xff00ff) * keep + ((b >> 8) & 0xff00ff) * weight) >> 8) & 0xff00ff;
}

// mix() for `count` pairs of pixels with the same weight, four at a time
// where the processor can: each channel's product stays within 16 bits.
void mixRows(const QRgb* a, const QRgb* b, uint weight, uint* redBlue, uint* alphaGreen, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff);
    const __m128i keep = _mm_set1_epi16(short(256 - weight));
    const __m128i take = _mm_set1_epi16(short(weight));
    const auto mixed = [&](__m128i x, __m128i y) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, keep), _mm_mullo_epi16(y, take)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(redBlue + i),
                         mixed(_mm_and_si128(x, lowBytes), _mm_and_si128(y, lowBytes)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(alphaGreen + i), mixed(_mm_srli_epi16(x, 8), _mm_srli_epi16(y, 8)));
    }
#endif
    for (; i < count; ++i)
        mix(a[i], b[i], weight, redBlue[i], alphaGreen[i]);
}

// The pixels at `columns` of a row mixed down by mixRows() from source
// column `base` on, each mixed from its two samples by its weight, four at
// a time where the processor can.
void mixColumns(const uint* redBlue, const uint* alphaGreen, int base, const Sample* columns, QRgb* into, size_t count)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i highBytes = _mm_set1_epi32(int(0xff00ff00));
    const __m128i whole = _mm_set1_epi16(256);
    for (; i + 4 <= count; i += 4) {
        const Sample* c = columns + i;
        const auto gather = [&](const uint* from, int Sample::*at) {
            return _mm_setr_epi32(int(from[c[0].*at - base]), int(from[c[1].*at - base]), int(from[c[2].*at - base]),
                                  int(from[c[3].*at - base]));
        };
        __m128i take = _mm_setr_epi32(int(c[0].weight), int(c[1].weight), int(c[2].weight), int(c[3].weight));
        take = _mm_or_si128(take, _mm_slli_epi32(take, 16));
        const __m128i keep = _mm_sub_epi16(whole, take);
        const auto mixed = [&](const uint* from) {
            const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(gather(from, &Sample::first), keep),
                                              _mm_mullo_epi16(gather(from, &Sample::second), take));
            return _mm_and_si128(sum, highBytes);
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(into + i),
                         _mm_or_si128(mixed(alphaGreen), _mm_srli_epi32(mixed(redBlue), 8)));
    }
#endif
    for (; i < count; ++i) {
        const Sample& c = columns[i];
        const uint keep = 256 - c.weight;
        const uint rb = (redBlue[c.first - base] * keep + redBlue[c.second - base] * c.weight) & 0xff00ff00;
        const uint ag = (alphaGreen[c.first - base] * keep + alphaGreen[c.second - base] * c.weight) & 0xff00ff00;
        into[i] = ag | (rb >> 8);
    }
}

// How much of pixel `i` the span [from, to) covers.
inline double spanCover(int i, double from, double to)
{
    return std::max(0.0, std::min(to, i + 1.0) - std::max(from, double(i)));
}

// A coordinate as the rasteriser keeps it: in 64ths of a pixel.
inline double onGrid(double v)
{
    return std::round(v * 64) / 64;
}

} // namespace

void MinimapCompositor::compose(QImage& out, const QRect& area, const Layers& layers, const std::optional<Boxes>& boxes,
                                const std::optional<Outline>& outline)
{
    const QRect within = area & out.rect();
    if (within.isEmpty())
        return;
    const int left = within.left();
    const int right = within.right();

    // The boxes cover the pixels of their place with its corners rounded to
    // whole pixels, as an aliased fill does.
    QRect boxArea;
    std::vector<Sample> columns;
    double rowStep = 0;
    if (boxes && !boxes->picture.isNull() && boxes->place.width() > 0 && boxes->place.height() > 0) {
        const QRectF& place = boxes->place;
        boxArea = QRect(QPoint(qRound(place.left()), qRound(place.top())),
                        QPoint(qRound(place.right()) - 1, qRound(place.bottom()) - 1))
            & within;
        const double columnStep = boxes->picture.width() / place.width();
        rowStep = boxes->picture.height() / place.height();
        columns.resize(size_t(std::max(0, boxArea.width())));
        for (int x = boxArea.left(); x <= boxArea.right(); ++x)
            columns[size_t(x - boxArea.left())]
                = sampleAt(x, place.left(), columnStep, boxes->picture.width(), boxes->smooth);
    }

    // The outline's ring is the outer rectangle less the inner one; each
    // covers a pixel by the product of its covers along the two axes.
    QRectF outer;
    QRectF inner;
    QRect ringArea;
    std::vector<double> outerColumns;
    std::vector<double> innerColumns;
    std::vector<size_t> sideColumns;
    QRgb ink = 0;
    if (outline) {
        const double half = outline->width / 2;
        const QRectF& r = outline->rect;
        outer = QRectF(QPointF(onGrid(r.left() - half), onGrid(r.top() - half)),
                       QPointF(onGrid(r.right() + half), onGrid(r.bottom() + half)));
        inner = QRectF(QPointF(onGrid(r.left() + half), onGrid(r.top() + half)),
                       QPointF(onGrid(r.right() - half), onGrid(r.bottom() - half)));
        if (!(inner.width() > 0) || !(inner.height() > 0))
            inner = QRectF();
        ringArea = outer.toAlignedRect() & within;
        outerColumns.resize(size_t(std::max(0, ringArea.width())));
        innerColumns.resize(outerColumns.size());
        for (int x = ringArea.left(); x <= ringArea.right(); ++x) {
            const size_t i = size_t(x - ringArea.left());
            outerColumns[i] = spanCover(x, outer.left(), outer.right());
            innerColumns[i] = spanCover(x, inner.left(), inner.right());
            if (outerColumns[i] != innerColumns[i])
                sideColumns.push_back(i);
        }
        ink = outline->colour.rgba64().premultiplied().toArgb32();
    }

    // One row at a time: the content (boxes, then the outline over them)
    // into a row of its own, then that row cut and laid between the
    // background and the border. Each step is a short loop over pixels in
    // the cache.
    const int width = right - left + 1;
    std::vector<QRgb> content(static_cast<size_t>(width));
    const int firstSource = columns.empty() ? 0 : std::min(columns.front().first, columns.back().first);
    const int lastSource = columns.empty() ? -1 : std::max(columns.front().second, columns.back().second);
    std::vector<uint> redBlue(size_t(std::max(0, lastSource - firstSource + 1)));
    std::vector<uint> alphaGreen(redBlue.size());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        std::fill(content.begin(), content.end(), 0u);
        if (y >= boxArea.top() && y <= boxArea.bottom() && !boxArea.isEmpty()) {
            const Sample row = sampleAt(y, boxes->place.top(), rowStep, boxes->picture.height(), boxes->smooth);
            const auto* top = reinterpret_cast<const QRgb*>(boxes->picture.constScanLine(row.first));
            const auto* bottom = reinterpret_cast<const QRgb*>(boxes->picture.constScanLine(row.second));
            QRgb* into = content.data() + (boxArea.left() - left);
            if (!boxes->smooth) {
                for (size_t i = 0; i < columns.size(); ++i)
                    into[i] = top[columns[i].first];
            } else {
                // Each source column mixed down once, as Qt's sampling does.
                mixRows(top + firstSource, bottom + firstSource, row.weight, redBlue.data(), alphaGreen.data(),
                        lastSource - firstSource + 1);
                mixColumns(redBlue.data(), alphaGreen.data(), firstSource, columns.data(), into, columns.size());
            }
        }
        if (y >= ringArea.top() && y <= ringArea.bottom() && !ringArea.isEmpty()) {
            const double outerRow = spanCover(y, outer.top(), outer.bottom());
            const double innerRow = inner.isValid() ? spanCover(y, inner.top(), inner.bottom()) : 0;
            QRgb* into = content.data() + (ringArea.left() - left);
            const auto stroke = [&](size_t i) {
                const double covered = outerColumns[i] * outerRow - innerColumns[i] * innerRow;
                const uint coverage = uint(std::clamp(int(covered * 256), 0, 255));
                if (coverage > 0)
                    into[i] = over(coverage == 255 ? ink : byteMul(ink, coverage), into[i]);
            };
            // Between its top and bottom edges the ring covers only the
            // columns of its sides.
            if (outerRow == innerRow) {
                for (const size_t i : sideColumns)
                    stroke(i);
            } else {
                for (size_t i = 0; i < outerColumns.size(); ++i)
                    stroke(i);
            }
        }

        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y)) + left;
        const auto* background = reinterpret_cast<const QRgb*>(layers.background.constScanLine(y)) + left;
        const auto* shape = reinterpret_cast<const QRgb*>(layers.shape.constScanLine(y)) + left;
        const auto* border = reinterpret_cast<const QRgb*>(layers.border.constScanLine(y)) + left;
        // The rim (the shape's antialiased edge and the border) lies at the
        // row's ends; between them the content is neither cut nor covered.
        const auto plain = [&](int x) { return qAlpha(shape[x]) == 255 && border[x] == 0; };
        int from = 0;
        while (from < width && !plain(from))
            ++from;
        int to = width - 1;
        while (to > from && !plain(to))
            --to;
        const auto rim = [&](int x) {
            const uint cut = qAlpha(shape[x]);
            const QRgb kept = cut == 255 ? content[size_t(x)] : byteMul(content[size_t(x)], cut);
            line[x] = over(border[x], over(kept, background[x]));
        };
        for (int x = 0; x < from; ++x)
            rim(x);
        if (from <= to) {
            std::memcpy(line + from, background + from, size_t(to - from + 1) * sizeof(QRgb));
            CoverageBlend::layOver(line + from, content.data() + from, to - from + 1);
        }
        for (int x = std::max(from, to + 1); x < width; ++x)
            rim(x);
    }
}

} // namespace korvel
