#include "canvas/PaintedPixels.h"

#include "platform/BandScheduler.h"
#include "render/CoverageBlend.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace korvel {

namespace {

// Pixels moved by one thread at least: fewer are not worth the hand-over.
constexpr qint64 kMovedPixelsPerThread = 256 * 1024;
// Pixels copied by one call of a band thread, about; a copy of fewer than
// two calls' worth stays on the calling thread.
constexpr qint64 kCopiedPixelsPerCall = 32 * 1024;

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

void PaintedPixels::copy(const QImage& from, const std::vector<Copy>& copies)
{
    // Each copy's rows, cut into runs of about one call's pixels.
    std::vector<Copy> runs;
    qint64 pixels = 0;
    for (const Copy& c : copies) {
        if (c.source.isEmpty())
            continue;
        pixels += qint64(c.source.width()) * c.source.height();
        const int rows = int(std::max<qint64>(1, kCopiedPixelsPerCall / c.source.width()));
        for (int top = 0; top < c.source.height(); top += rows) {
            const int height = std::min(rows, c.source.height() - top);
            runs.push_back({QRect(c.source.x(), c.source.y() + top, c.source.width(), height), c.to + QPoint(0, top)});
        }
    }
    if (pixels < 2 * kCopiedPixelsPerCall)
        for (const Copy& run : runs)
            copy(from, run.source, run.to);
    else
        BandScheduler::forEach(runs.size(), 1, [&](size_t k) { copy(from, runs[k].source, runs[k].to); });
}

void PaintedPixels::layOver(const QImage& from, const QRect& source, QPoint to)
{
    QPoint target;
    const QRect inside = clipped(from, source, to, &target);
    for (int row = 0; row < inside.height(); ++row)
        CoverageBlend::layOver(line(target.y() + row) + target.x(),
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
    // band.
    struct Band {
        int top;
        int bottom;
        const QRect* begin;
        const QRect* end;
    };
    std::vector<Band> bands;
    qint64 pixels = 0;
    for (const QRect* r = landing.begin(); r != landing.end(); ++r) {
        if (bands.empty() || bands.back().top != r->top())
            bands.push_back({r->top(), r->bottom(), r, r});
        bands.back().end = r + 1;
        pixels += qint64(r->width()) * r->height();
    }
    const int dy = shift.y();
    const int reach = std::abs(dy);
    const int top = bands.front().top;
    const int rows = bands.back().bottom - top + 1;
    // Slices of the rows go to the band threads; each spans more rows
    // than the pixels move, so it reads ahead only into its neighbour's.
    const int slices = int(std::clamp<qint64>(std::min<qint64>(pixels / kMovedPixelsPerThread, rows / (reach + 1)), 1,
        BandScheduler::threadCount()));
    const auto firstRow = [&](int slice) { return top + int(qint64(rows) * slice / slices); };
    // The rows a slice takes from its neighbour's, set aside before any slice
    // writes them.
    const int width = m_image->width();
    const auto readsAside = [&](int slice) { return dy > 0 ? slice > 0 : dy < 0 && slice < slices - 1; };
    const auto firstAside = [&](int slice) { return dy > 0 ? firstRow(slice) - dy : firstRow(slice + 1); };
    std::vector<QRgb> aside(size_t(slices) * size_t(reach) * size_t(width));
    for (int slice = 0; slice < slices; ++slice)
        if (readsAside(slice))
            std::memcpy(aside.data() + size_t(slice) * reach * width, line(firstAside(slice) + m_offset.y()),
                size_t(reach) * width * sizeof(QRgb));
    BandScheduler::run(slices, [&](int slice) {
        const int from = firstRow(slice);
        const int to = firstRow(slice + 1) - 1;
        const auto source = [&](int y) -> const QRgb* {
            if (readsAside(slice) && (y < from || y > to))
                return aside.data() + (size_t(slice) * reach + size_t(y - firstAside(slice))) * width;
            return line(y + m_offset.y());
        };
        // Rows are moved from the side the pixels move towards, and within
        // a row likewise, so no source is written before it is read.
        const auto moveRow = [&](int y, const Band& band) {
            QRgb* out = line(y + m_offset.y()) + m_offset.x();
            const QRgb* in = source(y - dy) + m_offset.x() - shift.x();
            const auto moveSpan = [&](const QRect& r) {
                std::memmove(out + r.x(), in + r.x(), size_t(r.width()) * sizeof(QRgb));
            };
            if (shift.x() > 0)
                std::for_each(std::make_reverse_iterator(band.end), std::make_reverse_iterator(band.begin), moveSpan);
            else
                std::for_each(band.begin, band.end, moveSpan);
        };
        const auto moveBand = [&](const Band& band) {
            const int first = std::max(band.top, from);
            const int last = std::min(band.bottom, to);
            if (dy > 0)
                for (int y = last; y >= first; --y)
                    moveRow(y, band);
            else
                for (int y = first; y <= last; ++y)
                    moveRow(y, band);
        };
        if (dy > 0)
            std::for_each(bands.rbegin(), bands.rend(), moveBand);
        else
            std::for_each(bands.begin(), bands.end(), moveBand);
    });
    m_area -= landing;
}

} // namespace korvel
