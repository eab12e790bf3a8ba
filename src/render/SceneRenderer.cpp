#include "render/SceneRenderer.h"

#include "platform/BandScheduler.h"
#include "render/ElementExtent.h"
#include "render/ElementRenderer.h"
#include "render/RegionIndex.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace korvel {

namespace {

// Below this much work an area is drawn on the calling thread alone.
constexpr size_t kParallelItems = 64;
constexpr qint64 kParallelPixels = 256 * 256;
// Rows of device pixels each band has at least.
constexpr int kLeastBandRows = 32;
// From this many elements on, a band per thread: their work lies along the
// rows much as the cuts reckon it, and each element a cut crosses is set up
// twice. Fewer elements, such as one long line, spend their work along
// their rows unevenly, and twice as many bands as threads even it out.
constexpr size_t kBandPerThreadItems = 512;

// About what a row of an element costs to draw, against a row of the
// underlay's 1: a dotted fill costs several times an outline, and a band
// that holds the dotted shapes of a busy corner would hold up the rest.
qint64 rowCost(const KorvelElement& e)
{
    if (e.type == ElementType::text)
        return 64;
    const bool fillable = e.type == ElementType::rectangle || e.type == ElementType::diamond
        || e.type == ElementType::ellipse;
    if (!fillable || e.backgroundColor == QLatin1String("transparent"))
        return 16;
    return e.fillStyle == FillStyle::dots ? 96 : 40;
}

// Where each of `bands` bands of `bounds` starts, the last entry its end:
// cut so that each band has about as much drawing to do as the next.
// Elements gather where a drawing is busy, and an element cut by a band's
// edge is set up by both bands; a band per thread, each with its share of
// the work, sets up fewer twice than many even bands.
std::vector<int> bandStarts(const QRect& bounds, const std::vector<SceneRenderer::Item>& items, int bands)
{
    const int height = bounds.height();
    // Each row of the area costs a little on its own: the underlay.
    std::vector<qint64> work(size_t(height) + 1, 0);
    for (const SceneRenderer::Item& item : items) {
        const int top = std::max(item.device.top(), bounds.top()) - bounds.top();
        const int bottom = std::min(item.device.bottom(), bounds.bottom()) - bounds.top();
        if (top > bottom)
            continue;
        const qint64 cost = rowCost(*item.element);
        work[size_t(top)] += cost;
        work[size_t(bottom) + 1] -= cost;
    }
    std::vector<qint64> total(size_t(height) + 1, 0);
    qint64 covering = 0;
    for (int y = 0; y < height; ++y) {
        covering += work[size_t(y)];
        total[size_t(y) + 1] = total[size_t(y)] + covering + 1;
    }
    std::vector<int> starts;
    starts.reserve(size_t(bands) + 1);
    starts.push_back(bounds.top());
    for (int b = 1; b < bands; ++b) {
        const qint64 share = total.back() * b / bands;
        const auto at = std::lower_bound(total.begin(), total.end(), share);
        starts.push_back(std::max(starts.back(), bounds.top() + int(at - total.begin())));
    }
    starts.push_back(bounds.top() + height);
    return starts;
}

} // namespace

void SceneRenderer::paint(QImage& target, const QRegion& region, const QTransform& worldToDevice,
    const std::vector<Item>& items, const Underlay& underlay, int bands)
{
    const QRegion area = region & target.rect();
    if (area.isEmpty())
        return;
    const QRect bounds = area.boundingRect();
    if (bands <= 0) {
        bands = 1;
        // The pixels themselves, not their bounds: the strips a pan uncovers
        // span the whole target and hold few.
        qint64 pixels = 0;
        for (const QRect& r : area)
            pixels += qint64(r.width()) * r.height();
        if (items.size() >= kParallelItems || pixels >= kParallelPixels)
            bands = std::clamp(bounds.height() / kLeastBandRows, 1,
                BandScheduler::threadCount() * (items.size() >= kBandPerThreadItems ? 1 : 2));
    }
    bands = std::clamp(bands, 1, std::max(1, bounds.height()));
    // Detached here, once: the bands write into the same pixels.
    uchar* const pixels = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const std::vector<int> starts = bandStarts(bounds, items, bands);
    // The elements a band's edge cuts, each with what its bands share.
    std::vector<int> sharedAt(items.size(), -1);
    int cut = 0;
    if (bands > 1)
        for (size_t k = 0; k < items.size(); ++k) {
            const QRect& device = items[k].device;
            const auto edge = std::upper_bound(starts.begin() + 1, starts.end() - 1, device.top());
            if (edge != starts.end() - 1 && *edge <= device.bottom())
                sharedAt[k] = cut++;
        }
    std::vector<SharedFill> shared(static_cast<size_t>(cut));
    const auto drawBand = [&](int b) {
        const int top = starts[size_t(b)];
        const int bottom = starts[size_t(b) + 1];
        const QRegion clip = area & QRect(0, top, target.width(), bottom - top);
        if (clip.isEmpty())
            return;
        QImage rows(pixels + qsizetype(top) * stride, target.width(), bottom - top, stride, target.format());
        QPainter painter(&rows);
        // Set in the rows' own pixels, so that the rasterizers read the
        // clip back without a transform to undo.
        painter.setClipRegion(clip.translated(0, -top));
        painter.translate(0, -top);
        const QRect clipBounds = clip.boundingRect();
        if (underlay)
            for (const QRect& rect : clip)
                underlay(painter, rows, top, rect);
        painter.setTransform(worldToDevice * QTransform::fromTranslate(0, -top));
        // Every element draws antialiased: set once here, an element finds
        // it set and leaves it, where turning it on and off again for each
        // one took the raster engine through its state every time.
        painter.setRenderHint(QPainter::Antialiasing);
        const bool several = clip.rectCount() > 1;
        const RegionIndex index(several ? clip : QRegion());
        for (size_t k = 0; k < items.size(); ++k) {
            const Item& item = items[k];
            if (!item.device.intersects(clipBounds) || (several && !index.intersects(item.device)))
                continue;
            ElementRenderer::drawElement(*item.element, *item.shape, painter, item.picture,
                sharedAt[k] >= 0 ? &shared[size_t(sharedAt[k])] : nullptr);
        }
    };
    if (bands == 1)
        drawBand(0);
    else
        BandScheduler::run(bands, drawBand);
}

void SceneRenderer::render(QImage& target, const QList<KorvelElement>& elements, const QTransform& worldToTarget,
    ImageStore* images, int bands, RenderCache& cache)
{
    if (target.isNull() || elements.isEmpty())
        return;
    const QRectF frame(0, 0, target.width(), target.height());
    std::vector<Item> items;
    items.reserve(size_t(elements.size()));
    // Pictures are decoded here, on this thread, which owns the image store;
    // the map's nodes stay where they are, so items can point into it.
    std::unordered_map<QString, QImage> pictures;
    for (const KorvelElement& e : elements) {
        if (e.type == ElementType::selection)
            continue;
        auto shape = cache.shape(e);
        const auto extent = ElementExtent::painted(e, *shape);
        if (!extent)
            continue;
        const QRectF device = worldToTarget.mapRect(*extent).adjusted(-1, -1, 1, 1);
        if (!device.intersects(frame))
            continue;
        Item item{&e, std::move(shape), nullptr, (device & frame).toAlignedRect()};
        if (e.type == ElementType::image && images && e.fileId) {
            auto found = pictures.find(*e.fileId);
            if (found == pictures.end())
                if (const auto decoded = images->image(e.fileId))
                    found = pictures.emplace(*e.fileId, *decoded).first;
            if (found != pictures.end())
                item.picture = &found->second;
        }
        items.push_back(std::move(item));
    }
    paint(target, QRegion(target.rect()), worldToTarget, items, {}, bands);
}

} // namespace korvel
