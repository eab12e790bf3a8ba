#include "canvas/PaintedPixels.h"

#include "platform/BandScheduler.h"
#include "render/CoverageBlend.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <QVarLengthArray>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numeric>
#include <utility>
#include <vector>

namespace korvel {

namespace {

// The work of a pixel moved in a long run, and of one copied or laid over
// in the short runs beside covers and under shadows.
constexpr qint64 kMoveCost = 1;
constexpr qint64 kRunCost = 4;
// Work of one thread at least: less is not worth the hand-over.
constexpr qint64 kWorkPerThread = 256 * 1024;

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

// Calls `each` with the parts of the rectangles of `region` within the rows
// `from` to `to`.
template <typename Each>
void forRows(const QRegion& region, int from, int to, Each&& each)
{
    for (const QRect& r : region) {
        // The rectangles come in bands from the top down.
        if (r.top() > to)
            return;
        const int first = std::max(r.top(), from);
        const int last = std::min(r.bottom(), to);
        if (first <= last)
            each(QRect(r.left(), first, r.width(), last - first + 1));
    }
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

bool PaintedPixels::paintsWindow(const QPainter& painter, const QWidget& widget)
{
    QBackingStore* store = widget.backingStore();
    return store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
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
        CoverageBlend::layOver(line(target.y() + row) + target.x(),
            reinterpret_cast<const QRgb*>(from.constScanLine(inside.y() + row)) + inside.x(), inside.width());
}

void PaintedPixels::move(const QRegion& logical, QPoint by)
{
    const QPoint shift = by * m_ratio;
    // Only pixels the image holds are taken.
    const QRegion landing = within(logical) & m_image->rect().translated(shift - m_offset);
    paintRows(landing, shift, {}, nullptr, {});
    m_area -= landing;
}

void PaintedPixels::paint(const QRegion& logical, QPoint by, const Filler& fill, const QList<Layer>& layers)
{
    const QPoint shift = by * m_ratio;
    const QRegion landing
        = by.isNull() ? QRegion() : within(logical) & m_image->rect().translated(shift - m_offset);
    m_area -= landing;
    paintRows(landing, shift, m_area, &fill, layers);
}

void PaintedPixels::paintRows(const QRegion& landing, QPoint shift, const QRegion& rest, const Filler* fill,
                              const QList<Layer>& layers)
{
    // What each layer lays over, in the image's rows.
    struct Laid {
        const Layer* layer;
        QRegion area;
    };
    std::vector<Laid> laid;
    for (const Layer& layer : layers)
        if (QRegion area = scaled(layer.area, m_ratio, {0, 0}) & rest; !area.isEmpty())
            laid.push_back({&layer, std::move(area)});
    const QRegion filled = fill ? rest : QRegion();
    if (landing.isEmpty() && filled.isEmpty())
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
    for (const QRect* r = landing.begin(); r != landing.end(); ++r) {
        if (bands.empty() || bands.back().top != r->top())
            bands.push_back({r->top(), r->bottom(), r, r});
        bands.back().end = r + 1;
    }
    const QRect spanned = landing.boundingRect() | filled.boundingRect();
    const int dy = shift.y();
    const int reach = landing.isEmpty() ? 0 : std::abs(dy);
    const int top = spanned.top();
    const int rows = spanned.height();
    // The work of each row, summed from the top: what is copied or laid
    // over lies in short runs beside covers and under shadows, which cost
    // more a pixel than the long runs moved, and gathers in a few rows.
    std::vector<qint64> workAbove(size_t(rows) + 1, 0);
    const auto addWork = [&](const QRegion& region, qint64 cost) {
        for (const QRect& r : region) {
            workAbove[size_t(r.top() - top)] += r.width() * cost;
            workAbove[size_t(r.bottom() + 1 - top)] -= r.width() * cost;
        }
    };
    addWork(landing, kMoveCost);
    addWork(filled, kRunCost);
    for (const Laid& l : laid)
        addWork(l.area, kRunCost);
    std::partial_sum(workAbove.begin(), workAbove.end(), workAbove.begin());
    std::exclusive_scan(workAbove.begin(), workAbove.end(), workAbove.begin(), qint64(0));
    const qint64 work = workAbove.back();
    // Slices of the rows, of about equal work, go to the band threads; each
    // spans more rows than the pixels move, so it reads ahead only into its
    // neighbour's.
    const int slices = int(std::clamp<qint64>(std::min<qint64>(work / kWorkPerThread, rows / (reach + 1)), 1,
        BandScheduler::threadCount()));
    std::vector<int> firstRows(size_t(slices) + 1, top + rows);
    firstRows[0] = top;
    for (int slice = 1; slice < slices; ++slice) {
        const qint64 share = work * slice / slices;
        const int row = int(std::lower_bound(workAbove.begin(), workAbove.end(), share) - workAbove.begin());
        firstRows[size_t(slice)] = top
            + std::clamp(row, firstRows[size_t(slice) - 1] - top + reach + 1, rows - (slices - slice) * (reach + 1));
    }
    const auto firstRow = [&](int slice) { return firstRows[size_t(slice)]; };
    // The threads start one after another, the last a good while after the
    // first: the slices with the most copies and layers, whose cost the
    // estimate above knows least well, go first and the plain moves last.
    std::vector<qint64> runWork(static_cast<size_t>(slices), 0);
    const auto addRuns = [&](const QRegion& region) {
        for (const QRect& r : region)
            for (int slice = 0; slice < slices; ++slice) {
                const int overlap
                    = std::min(r.bottom(), firstRow(slice + 1) - 1) - std::max(r.top(), firstRow(slice)) + 1;
                if (overlap > 0)
                    runWork[size_t(slice)] += qint64(overlap) * r.width();
            }
    };
    addRuns(filled);
    for (const Laid& l : laid)
        addRuns(l.area);
    std::vector<int> order(static_cast<size_t>(slices));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return runWork[size_t(a)] > runWork[size_t(b)]; });
    // The rows a slice takes from its neighbour's, set aside before any slice
    // writes them.
    const int width = m_image->width();
    const auto readsAside = [&](int slice) {
        return reach > 0 && (dy > 0 ? slice > 0 : slice < slices - 1);
    };
    const auto firstAside = [&](int slice) { return dy > 0 ? firstRow(slice) - dy : firstRow(slice + 1); };
    std::vector<QRgb> aside(size_t(slices) * size_t(reach) * size_t(width));
    for (int slice = 0; slice < slices; ++slice)
        if (readsAside(slice))
            std::memcpy(aside.data() + size_t(slice) * reach * width, line(firstAside(slice) + m_offset.y()),
                size_t(reach) * width * sizeof(QRgb));
    BandScheduler::run(slices, [&](int taken) {
        const int slice = order[size_t(taken)];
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
        // The rest lies beside what moved: the slice's own rows are all
        // moved, and its neighbours read theirs from aside.
        forRows(filled, from, to, [&](const QRect& r) { (*fill)(*this, r); });
        for (const Laid& l : laid)
            forRows(l.area, from, to,
                [&](const QRect& r) { layOver(*l.layer->picture, r.translated(-l.layer->at), r.topLeft()); });
    });
}

} // namespace korvel
