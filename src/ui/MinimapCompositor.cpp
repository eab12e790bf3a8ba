#include "ui/MinimapCompositor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

using Sample = MinimapCompositor::Sample;

// Samples beyond the picture repeat its edge.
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

// Two rows of opacity mixed, column by column, by `weight` / 256 of the
// second, as Qt mixes each channel.
void mixRows(const uchar* a, const uchar* b, uint weight, uchar* into, int count)
{
    const uint keep = 256 - weight;
    for (int i = 0; i < count; ++i)
        into[i] = uchar((a[i] * keep + b[i] * weight) >> 8);
}

// The opacity at `columns` of a row mixed down by mixRows() from source
// column `base` on, each mixed from its two samples by its weight.
void mixColumns(const uchar* mixed, int base, const Sample* columns, uchar* into, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Sample& c = columns[i];
        into[i] = uchar((mixed[c.first - base] * (256 - c.weight) + mixed[c.second - base] * c.weight) >> 8);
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

MinimapCompositor::Rows MinimapCompositor::rowsOf(QImage& image)
{
    return [&image](int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); };
}

MinimapCompositor::MinimapCompositor(const Layers& layers, const std::optional<Boxes>& boxes,
                                     const std::optional<Outline>& outline)
    : m_layers(layers)
    , m_boxes(boxes)
    , m_whole(layers.background.rect())
{
    // The boxes cover the pixels of their place with its corners rounded to
    // whole pixels, as an aliased fill does.
    if (boxes) {
        const QRgb colour = boxes->colour.rgb();
        for (int a = 0; a < 256; ++a)
            m_coloured[size_t(a)] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), a));
    }
    for (size_t a = 0; a < m_overInside.size(); ++a)
        m_overInside[a] = over(m_coloured[a], layers.inside);
    if (boxes && !boxes->opacity.isNull() && boxes->place.width() > 0 && boxes->place.height() > 0) {
        const QRectF& place = boxes->place;
        m_boxArea = QRect(QPoint(qRound(place.left()), qRound(place.top())),
                          QPoint(qRound(place.right()) - 1, qRound(place.bottom()) - 1))
            & m_whole;
        const double columnStep = boxes->opacity.width() / place.width();
        m_rowStep = boxes->opacity.height() / place.height();
        m_columns.resize(size_t(std::max(0, m_boxArea.width())));
        for (int x = m_boxArea.left(); x <= m_boxArea.right(); ++x)
            m_columns[size_t(x - m_boxArea.left())]
                = sampleAt(x, place.left(), columnStep, boxes->opacity.width(), boxes->smooth);
    }

    // The outline's ring is the outer rectangle less the inner one; each
    // covers a pixel by the product of its covers along the two axes.
    if (outline) {
        const double half = outline->width / 2;
        const QRectF& r = outline->rect;
        m_outer = QRectF(QPointF(onGrid(r.left() - half), onGrid(r.top() - half)),
                         QPointF(onGrid(r.right() + half), onGrid(r.bottom() + half)));
        m_inner = QRectF(QPointF(onGrid(r.left() + half), onGrid(r.top() + half)),
                         QPointF(onGrid(r.right() - half), onGrid(r.bottom() - half)));
        if (!(m_inner.width() > 0) || !(m_inner.height() > 0))
            m_inner = QRectF();
        m_ringArea = m_outer.toAlignedRect() & m_whole;
        m_outerColumns.resize(size_t(std::max(0, m_ringArea.width())));
        m_innerColumns.resize(m_outerColumns.size());
        for (int x = m_ringArea.left(); x <= m_ringArea.right(); ++x) {
            const size_t i = size_t(x - m_ringArea.left());
            m_outerColumns[i] = spanCover(x, m_outer.left(), m_outer.right());
            m_innerColumns[i] = spanCover(x, m_inner.left(), m_inner.right());
            if (m_outerColumns[i] != m_innerColumns[i])
                m_sideColumns.push_back(i);
        }
        m_ink = outline->colour.rgba64().premultiplied().toArgb32();
    }
}

void MinimapCompositor::compose(const Rows& out, const QRegion& area, const Layers& layers,
                                const std::optional<Boxes>& boxes, const std::optional<Outline>& outline)
{
    MinimapCompositor(layers, boxes, outline).lay(out, area);
}

void MinimapCompositor::lay(const Rows& out, const QRegion& area) const
{
    // One row at a time: the boxes' opacity into a row of its own, then each
    // pixel coloured and laid over the background. Only the rim (the
    // shape's antialiased edge and the border, at the row's ends) and the
    // outline's pixels take more than a look-up.
    std::vector<uchar> cover;
    std::vector<uchar> mixed;
    for (const QRect& asked : area) {
        const QRect within = asked & m_whole;
        if (within.isEmpty())
            continue;
        const int left = within.left();
        const int width = within.width();
        cover.resize(size_t(width));
        // The boxes' columns in this rectangle and the source columns they mix.
        const int boxLeft = std::max(m_boxArea.left(), left);
        const int boxRight = std::min(m_boxArea.right(), within.right());
        const size_t boxCount = size_t(std::max(0, boxRight - boxLeft + 1));
        const Sample* boxColumns = boxCount > 0 ? m_columns.data() + (boxLeft - m_boxArea.left()) : nullptr;
        const int firstSource = boxCount == 0 ? 0 : std::min(boxColumns[0].first, boxColumns[boxCount - 1].first);
        const int lastSource = boxCount == 0 ? -1 : std::max(boxColumns[0].second, boxColumns[boxCount - 1].second);
        mixed.resize(size_t(std::max(0, lastSource - firstSource + 1)));
        for (int y = within.top(); y <= within.bottom(); ++y) {
            std::fill(cover.begin(), cover.end(), uchar(0));
            if (y >= m_boxArea.top() && y <= m_boxArea.bottom() && boxCount > 0) {
                const Sample row
                    = sampleAt(y, m_boxes->place.top(), m_rowStep, m_boxes->opacity.height(), m_boxes->smooth);
                const uchar* top = m_boxes->opacity.constScanLine(row.first);
                const uchar* bottom = m_boxes->opacity.constScanLine(row.second);
                uchar* into = cover.data() + (boxLeft - left);
                if (!m_boxes->smooth) {
                    for (size_t i = 0; i < boxCount; ++i)
                        into[i] = top[boxColumns[i].first];
                } else {
                    // Each source column mixed down once, as Qt's sampling does.
                    mixRows(top + firstSource, bottom + firstSource, row.weight, mixed.data(),
                            lastSource - firstSource + 1);
                    mixColumns(mixed.data(), firstSource, boxColumns, into, boxCount);
                }
            }
            // The outline's cover of the pixel at `i` of the ring's columns.
            const bool ringRow = y >= m_ringArea.top() && y <= m_ringArea.bottom() && !m_ringArea.isEmpty();
            const double outerRow = ringRow ? spanCover(y, m_outer.top(), m_outer.bottom()) : 0;
            const double innerRow = ringRow && m_inner.isValid() ? spanCover(y, m_inner.top(), m_inner.bottom()) : 0;
            const auto ringCover = [&](size_t i) {
                const double covered = m_outerColumns[i] * outerRow - m_innerColumns[i] * innerRow;
                return uint(std::clamp(int(covered * 256), 0, 255));
            };
            // The boxes, then the outline over them, at `x` of the row.
            const auto content = [&](int x) {
                const QRgb box = m_coloured[cover[size_t(x)]];
                const int i = x + left - m_ringArea.left();
                if (!ringRow || i < 0 || i >= int(m_outerColumns.size()))
                    return box;
                const uint coverage = ringCover(size_t(i));
                return coverage > 0 ? over(coverage == 255 ? m_ink : byteMul(m_ink, coverage), box) : box;
            };

            QRgb* line = out(y) + left;
            const auto* background = reinterpret_cast<const QRgb*>(m_layers.background.constScanLine(y)) + left;
            const auto* shape = reinterpret_cast<const QRgb*>(m_layers.shape.constScanLine(y)) + left;
            const auto* border = reinterpret_cast<const QRgb*>(m_layers.border.constScanLine(y)) + left;
            // Between the rim's two ends the content is neither cut nor covered.
            const auto plain = [&](int x) { return qAlpha(shape[x]) == 255 && border[x] == 0; };
            int from = 0;
            while (from < width && !plain(from))
                ++from;
            int to = width - 1;
            while (to > from && !plain(to))
                --to;
            const auto rim = [&](int x) {
                const uint cut = qAlpha(shape[x]);
                const QRgb kept = cut == 255 ? content(x) : byteMul(content(x), cut);
                line[x] = over(border[x], over(kept, background[x]));
            };
            for (int x = 0; x < from; ++x)
                rim(x);
            for (int x = from; x <= to; ++x)
                line[x] = m_overInside[cover[size_t(x)]];
            for (int x = std::max(from, to + 1); x < width; ++x)
                rim(x);
            if (!ringRow)
                continue;
            // Between its top and bottom edges the ring covers only the columns
            // of its sides.
            const auto stroke = [&](size_t i) {
                const int x = int(i) + m_ringArea.left() - left;
                if (x >= from && x <= to && ringCover(i) > 0)
                    line[x] = over(content(x), m_layers.inside);
            };
            if (outerRow == innerRow) {
                for (const size_t i : m_sideColumns)
                    stroke(i);
            } else {
                for (size_t i = 0; i < m_outerColumns.size(); ++i)
                    stroke(i);
            }
        }
    }
}

} // namespace korvel
