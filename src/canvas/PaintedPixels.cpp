#include "canvas/PaintedPixels.h"

#include "render/CoverageBlend.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <QVarLengthArray>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

namespace {

bool isWhole(qreal value)
{
    return value == std::floor(value);
}

// `region` with each pixel made a `ratio` × `ratio` block, moved by
// `offset`: its rectangles keep their order, so they are set as they are
// rather than joined one by one.
QRegion scaled(const QRegion& region, int ratio, QPoint offset)
{
    if (ratio == 1)
        return region.translated(offset);
    QVarLengthArray<QRect, 32> rects;
    for (const QRect& rect : region)
        rects.append(QRect(rect.topLeft() * ratio + offset, rect.size() * ratio));
    QRegion out;
    out.setRects(rects.constData(), int(rects.size()));
    return out;
}

// Lays `count` premultiplied pixels source over, four at a time where the
// processor can: each channel in a 16-bit lane, with the products and the
// rounding CoverageBlend lays single pixels with, so they come out alike.
void layRowOver(QRgb* to, const QRgb* from, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi32(255);
    const auto scaled = [&](__m128i lanes, __m128i alpha) {
        lanes = _mm_mullo_epi16(lanes, alpha);
        return _mm_add_epi16(_mm_add_epi16(lanes, _mm_srli_epi16(lanes, 8)), half);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        __m128i alpha = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        const __m128i redBlue = _mm_srli_epi16(scaled(_mm_and_si128(d, lowBytes), alpha), 8);
        const __m128i alphaGreen = _mm_andnot_si128(lowBytes, scaled(_mm_srli_epi16(d, 8), alpha));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_add_epi32(s, _mm_or_si128(redBlue, alphaGreen)));
    }
#endif
    CoverageBlend::layOver(to + i, from + i, count - i);
}

} // namespace

PaintedPixels::PaintedPixels(QImage& image, QPoint offset, int ratio, QRegion area)
    : m_image(&image)
    , m_bits(image.bits())
    , m_stride(image.bytesPerLine())
    , m_offset(offset)
    , m_ratio(ratio)
    , m_area(std::move(area))
{
}

std::optional<PaintedPixels> PaintedPixels::of(const QPainter& painter, const QRegion& area, qreal ratio)
{
    QImage* image = CoverageBlend::imageBehind(painter);
    // A shared image would be copied on the first write, away from where
    // the painter draws.
    if (!image || !image->isDetached() || ratio < 1 || !isWhole(ratio))
        return std::nullopt;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != ratio || t.m22() != ratio || !isWhole(t.dx()) || !isWhole(t.dy()))
        return std::nullopt;
    const int r = int(ratio);
    const QPoint offset(int(t.dx()), int(t.dy()));
    QRegion inImage = scaled(area, r, offset);
    // Qt bounds the system clip by the device and, for a widget drawn into
    // another painter, by that painter's clip.
    const QRegion systemClip = painter.paintEngine()->systemClip();
    if (!systemClip.isEmpty())
        inImage &= systemClip;
    return PaintedPixels(*image, offset, r, inImage.translated(-offset));
}

QRegion PaintedPixels::within(const QRegion& logical) const
{
    return scaled(logical, m_ratio, {0, 0}) & m_area;
}

bool PaintedPixels::copies(const QImage& from, bool opaque) const
{
    return from.format() == QImage::Format_ARGB32_Premultiplied
        && (opaque || m_image->format() == QImage::Format_ARGB32_Premultiplied);
}

bool PaintedPixels::laysOver(const QImage& from)
{
    return from.format() == QImage::Format_ARGB32_Premultiplied;
}

QRect PaintedPixels::clipped(const QImage& from, const QRect& source, QPoint to, QPoint* target) const
{
    const QPoint shift = to + m_offset - source.topLeft();
    const QRect inside = source & from.rect() & m_image->rect().translated(-shift);
    *target = inside.topLeft() + shift;
    return inside;
}

void PaintedPixels::copy(const QImage& from, const QRect& source, QPoint to)
{
    QPoint target;
    const QRect inside = clipped(from, source, to, &target);
    if (inside.isEmpty())
        return;
    const size_t bytes = size_t(inside.width()) * sizeof(QRgb);
    for (int row = 0; row < inside.height(); ++row)
        std::memcpy(line(target.y() + row) + target.x(),
            from.constScanLine(inside.y() + row) + inside.x() * sizeof(QRgb), bytes);
}

void PaintedPixels::layOver(const QImage& from, const QRect& source, QPoint to)
{
    QPoint target;
    const QRect inside = clipped(from, source, to, &target);
    for (int row = 0; row < inside.height(); ++row)
        layRowOver(line(target.y() + row) + target.x(),
            reinterpret_cast<const QRgb*>(from.constScanLine(inside.y() + row)) + inside.x(), inside.width());
}

void PaintedPixels::move(const QRegion& logical, QPoint by)
{
    const QPoint shift = by * m_ratio;
    // Only pixels the image holds are taken.
    const QRegion landing = within(logical) & m_image->rect().translated(shift - m_offset);
    if (landing.isEmpty())
        return;
    // A region's rectangles lie in bands of rows, left to right within a
    // band. Rows are moved from the side the pixels move towards, and
    // within a row likewise, so no source is written before it is read.
    const QRect* first = landing.begin();
    const QRect* last = landing.end();
    const auto moveRow = [&](int y, const QRect& r) {
        std::memmove(line(y + m_offset.y()) + r.x() + m_offset.x(),
            line(y - shift.y() + m_offset.y()) + r.x() - shift.x() + m_offset.x(), size_t(r.width()) * sizeof(QRgb));
    };
    const auto moveBand = [&](const QRect* begin, const QRect* end) {
        const int top = begin->top();
        const int bottom = begin->bottom();
        const bool down = shift.y() > 0;
        for (int y = down ? bottom : top; down ? y >= top : y <= bottom; y += down ? -1 : 1) {
            if (shift.x() > 0)
                for (const QRect* r = end; r != begin;)
                    moveRow(y, *--r);
            else
                for (const QRect* r = begin; r != end; ++r)
                    moveRow(y, *r);
        }
    };
    if (shift.y() > 0) {
        for (const QRect* end = last; end != first;) {
            const QRect* begin = end - 1;
            while (begin != first && (begin - 1)->top() == end[-1].top())
                --begin;
            moveBand(begin, end);
            end = begin;
        }
    } else {
        for (const QRect* begin = first; begin != last;) {
            const QRect* end = begin + 1;
            while (end != last && end->top() == begin->top())
                ++end;
            moveBand(begin, end);
            begin = end;
        }
    }
    m_area -= landing;
}

} // namespace korvel
