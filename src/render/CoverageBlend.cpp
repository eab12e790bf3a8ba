/*
 * Blends rows of coverage in one colour over a painter's pixels. The constructor cuts the block to
 * the device and the clip, then picks one of two routes: writing straight into a premultiplied
 * image, or filling a picture of the block that the destructor draws. A non-empty m_picture is
 * what tells the row methods which route is in use. Direct rows go through forEachClipped() to the
 * blend, four pixels at a time with SSE2 and singly for the rest, with the same rounding in both.
 */
#include "render/CoverageBlend.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegion>
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

CoverageBlend::CoverageBlend(QPainter& painter, const QColor& color, const QRect& block)
    : m_painter(painter)
    , m_block(block)
{
    QPaintDevice* device = painter.device();
    if (!device)
        return;
    const QRect within = block & QRect(0, 0, device->width(), device->height());
    if (within.isEmpty())
        return;
    if (painter.hasClipping()) {
        // The clip's rectangles lie in bands of rows, top to bottom and
        // left to right within a band: those in the block's rows, each cut
        // to the block, keep that order, without the region a whole
        // intersection builds for every element drawn.
        const QRegion clip = painter.clipRegion();
        // Rectangles that end above the block are skipped by a binary search, which their order by
        // rows allows.
        const QRect* const first = std::partition_point(
            clip.begin(), clip.end(), [&](const QRect& r) { return r.bottom() < within.top(); });
        for (const QRect* r = first; r != clip.end() && r->top() <= within.bottom(); ++r)
            if (const QRect cut = *r & within; !cut.isEmpty())
                m_clip.append(cut);
    } else {
        m_clip.append(within);
    }
    // The colour is still unset on this path, and evenRow() reads it before it looks at the clip,
    // so callers must test isEmpty() first.
    if (m_clip.isEmpty())
        return;
    m_top = m_clip.front().top();
    m_bottom = m_clip.back().bottom();
    QImage* image = imageBehind(painter);
    // imageBehind() may give null, but the device is not null here, so the first comparison also
    // guards the call to format(). A widget's backing store differs from its device and takes the
    // other route.
    if (image == device && image->format() == QImage::Format_ARGB32_Premultiplied
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
        m_bits = image->bits();
        m_stride = image->bytesPerLine();
        m_color = &CoverageColor::of(color, painter.opacity());
    } else {
        // Qt applies the opacity as it draws the picture.
        m_picture.assign(size_t(block.width()) * size_t(block.height()), 0);
        m_color = &CoverageColor::of(color);
    }
}

QImage* CoverageBlend::imageBehind(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    // The cast below is valid only for a device that says it is an image.
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32 ? image : nullptr;
}

void CoverageBlend::coverageRow(int y, int from, int to, const float* coverage)
{
    if (!m_picture.empty()) {
        row(y, from, to, [&coverage] { return *coverage++; });
        return;
    }
    forEachClipped(y, from, to, [&](QRgb* line, int left, int right) {
        // The first float belongs to column `from`, so a stretch that the clip starts further
        // right skips the difference: from 10 to 14, four floats.
        layCoverage(line + left, coverage + (left - from), right - left);
    });
}

#if defined(__SSE2__)
namespace {

// Lays four premultiplied pixels `s` over those at `at`, each channel in a
// 16-bit lane, with the products and rounding of the pixel-by-pixel blend.
void layQuadOver(__m128i* at, __m128i s)
{
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff);
    const __m128i rounding = _mm_set1_epi16(0x80);
    const auto scaled = [&](__m128i lanes, __m128i alpha) {
        lanes = _mm_mullo_epi16(lanes, alpha);
        // Divides by 255 without a division, once the caller takes the high byte. For 255 * 255 =
        // 65025 the sum is 65025 + 254 + 128 = 65407, which still fits 16 bits and has the high
        // byte 255.
        return _mm_add_epi16(_mm_add_epi16(lanes, _mm_srli_epi16(lanes, 8)), rounding);
    };
    const __m128i d = _mm_loadu_si128(at);
    __m128i alpha = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
    // Each pixel has two 16-bit lanes to scale, so its inverse alpha is copied into both.
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i redBlue = _mm_srli_epi16(scaled(_mm_and_si128(d, lowBytes), alpha), 8);
    // These products already have their result in the high byte, where alpha and green belong, so
    // masking replaces a shift down and back up.
    const __m128i alphaGreen = _mm_andnot_si128(lowBytes, scaled(_mm_srli_epi16(d, 8), alpha));
    // Premultiplied channels never exceed their alpha, so no sum passes 255 and nothing carries
    // into the next channel.
    _mm_storeu_si128(at, _mm_add_epi32(s, _mm_or_si128(redBlue, alphaGreen)));
}

} // namespace
#endif

void CoverageBlend::layOver(QRgb* to, const QRgb* from, int count)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
        layQuadOver(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#endif
    for (; i < count; ++i)
        blend(to[i], from[i]);
}

void CoverageBlend::layCoverage(QRgb* to, const float* coverage, int count) const
{
    int i = 0;
#if defined(__SSE2__)
    // Coverage to a step of the colour table as at() does, in floats.
    const __m128 one = _mm_set1_ps(1.f);
    const __m128 steps = _mm_set1_ps(255.f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i none = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        // Adding a half before truncation rounds to the nearest step: 0.5 becomes 127.5 + 0.5,
        // step 128. Only the upper end is capped, so coverage must not be negative.
        const __m128 c = _mm_min_ps(_mm_loadu_ps(coverage + i), one);
        alignas(16) qint32 index[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, steps), half)));
        const __m128i s = _mm_setr_epi32(qint32(m_color->atStep(index[0])), qint32(m_color->atStep(index[1])),
            qint32(m_color->atStep(index[2])), qint32(m_color->atStep(index[3])));
        // Bare pixels between a row's bands change nothing.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, none)) != 0xffff)
            layQuadOver(reinterpret_cast<__m128i*>(to + i), s);
    }
#endif
    for (; i < count; ++i)
        blend(to[i], m_color->at(coverage[i]));
}

void CoverageBlend::evenRow(int y, int from, int to, float coverage)
{
    if (!m_picture.empty()) {
        row(y, from, to, [coverage] { return coverage; });
        return;
    }
    // One colour serves the whole row, so the table is read once and a bare row ends here.
    const QRgb s = m_color->at(coverage);
    if (s == 0)
        return;
    forEachClipped(y, from, to, [&](QRgb* line, int left, int right) {
        // An opaque colour at full coverage covers, as a solid span.
        if (qAlpha(s) == 255) {
            std::fill(line + left, line + right, s);
            return;
        }
        int x = left;
#if defined(__SSE2__)
        const __m128i quad = _mm_set1_epi32(qint32(s));
        for (; x + 4 <= right; x += 4)
            layQuadOver(reinterpret_cast<__m128i*>(line + x), quad);
#endif
        for (; x < right; ++x)
            blend(line[x], s);
    });
}

// On the picture route nothing reaches the device until now, so the painter must still be active,
// with the clip, opacity and composition mode meant for the block.
CoverageBlend::~CoverageBlend()
{
    if (m_picture.empty())
        return;
    // The image borrows m_picture's memory without copying it, which holds because it is gone
    // before the member is.
    const QImage picture(reinterpret_cast<const uchar*>(m_picture.data()), m_block.width(), m_block.height(),
        qsizetype(m_block.width()) * qsizetype(sizeof(QRgb)), QImage::Format_ARGB32_Premultiplied);
    m_painter.drawImage(m_block.topLeft(), picture);
}

} // namespace korvel
