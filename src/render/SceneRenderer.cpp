#include "render/SceneRenderer.h"

#include "platform/BandScheduler.h"
#include "render/ElementExtent.h"
#include "render/ElementRenderer.h"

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
            bands = std::clamp(bounds.height() / kLeastBandRows, 1, 2 * BandScheduler::threadCount());
    }
    bands = std::clamp(bands, 1, std::max(1, bounds.height()));
    // Detached here, once: the bands write into the same pixels.
    uchar* const pixels = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const auto drawBand = [&](int b) {
        const int top = bounds.top() + int(qint64(bounds.height()) * b / bands);
        const int bottom = bounds.top() + int(qint64(bounds.height()) * (b + 1) / bands);
        const QRegion clip = area & QRect(0, top, target.width(), bottom - top);
        if (clip.isEmpty())
            return;
        QImage rows(pixels + qsizetype(top) * stride, target.width(), bottom - top, stride, target.format());
        QPainter painter(&rows);
        painter.translate(0, -top);
        painter.setClipRegion(clip);
        const QRect clipBounds = clip.boundingRect();
        if (underlay)
            for (const QRect& rect : clip)
                underlay(painter, rows, top, rect);
        painter.setTransform(worldToDevice * QTransform::fromTranslate(0, -top));
        const bool several = clip.rectCount() > 1;
        for (const Item& item : items) {
            if (!item.device.intersects(clipBounds) || (several && !clip.intersects(item.device)))
                continue;
            ElementRenderer::drawElement(*item.element, *item.shape, painter, item.picture);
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
