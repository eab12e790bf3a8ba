#include "render/SceneRenderer.h"

#include "render/ElementExtent.h"
#include "render/ElementFonts.h"
#include "render/ElementRenderer.h"
#include "render/ElementTiles.h"
#include "render/LockBadge.h"

#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <vector>

namespace korvel {

namespace {

struct Prepared {
    const KorvelElement* element = nullptr;
    std::shared_ptr<const ElementShape> shape;
    std::optional<QImage> image;
    // The element's own picture and where it goes, when it has one.
    std::optional<ElementTiles::Placed> tile;
    int top = 0;    // device rows the element can reach
    int bottom = 0;
};

// Rows narrower than this are not worth a thread of their own.
constexpr int kLeastBandHeight = 48;
constexpr qsizetype kLeastTiledElements = 200;

void drawBand(QImage& target, int top, int height, const QTransform& worldToTarget, const std::vector<Prepared>& items)
{
    QImage band(target.scanLine(top), target.width(), height, target.bytesPerLine(), target.format());
    band.setDevicePixelRatio(target.devicePixelRatio());
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform world = worldToTarget * QTransform::fromTranslate(0, -top);
    const QTransform pixels = QTransform::fromTranslate(0, -top);
    painter.setTransform(pixels);
    bool inWorld = false;
    const int bottom = top + height;
    for (const Prepared& item : items) {
        if (item.bottom < top || item.top >= bottom)
            continue;
        if (item.tile) {
            if (inWorld) {
                painter.setTransform(pixels);
                inWorld = false;
            }
            painter.drawImage(item.tile->origin, item.tile->picture);
        } else {
            if (!inWorld) {
                painter.setTransform(world);
                inWorld = true;
            }
            ElementRenderer::drawElement(*item.element, *item.shape, painter, item.image ? &*item.image : nullptr);
        }
    }
}

} // namespace

void SceneRenderer::render(QImage& target, const QList<KorvelElement>& elements, const QTransform& worldToTarget,
    ImageStore* images, int threads, RenderCache& cache)
{
    if (target.isNull() || elements.isEmpty())
        return;
    // Shared resources are set up here, on the calling thread.
    ElementFonts::systemFont(12);
    LockBadge::image();

    const QRectF frame(0, 0, target.width(), target.height());
    std::vector<Prepared> items;
    items.reserve(size_t(elements.size()));
    // Pictures only pay off for many elements; a few are drawn directly.
    const bool useTiles = elements.size() >= kLeastTiledElements;
    if (useTiles)
        ElementTiles::shared().beginFrame();
    std::vector<std::pair<size_t, ElementTiles::Key>> missing;
    for (const KorvelElement& e : elements) {
        if (e.type == ElementType::selection)
            continue;
        auto shape = cache.shape(e);
        const auto extent = ElementExtent::painted(e, *shape);
        if (!extent)
            continue;
        const QRectF device = worldToTarget.mapRect(*extent);
        if (!(device.right() >= frame.left() && device.left() <= frame.right() && device.bottom() >= frame.top()
                && device.top() <= frame.bottom()))
            continue;
        Prepared item;
        item.element = &e;
        item.shape = std::move(shape);
        if (e.type == ElementType::image && images)
            item.image = images->image(e.fileId);
        item.top = int(std::clamp(std::floor(device.top()), 0.0, frame.bottom()));
        item.bottom = int(std::clamp(std::ceil(device.bottom()), 0.0, frame.bottom()));
        if (useTiles) {
            if (auto key = ElementTiles::keyFor(e, item.shape, item.image ? &*item.image : nullptr, device, worldToTarget)) {
                item.tile = ElementTiles::shared().find(*key);
                if (!item.tile && ElementTiles::shared().seenBefore(*key)
                    && ElementTiles::shared().reserve(qint64(key->size.width()) * key->size.height() * 4))
                    missing.push_back({items.size(), std::move(*key)});
            }
        }
        items.push_back(std::move(item));
    }
    if (items.empty())
        return;

    // Pictures not kept yet are drawn now, on several threads at once.
    const int cores = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
    if (!missing.empty()) {
        std::vector<QImage> drawn(missing.size());
        const auto drawSome = [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) {
                const Prepared& item = items[missing[k].first];
                drawn[k] = ElementTiles::draw(*item.element, *item.shape, item.image ? &*item.image : nullptr,
                    missing[k].second, worldToTarget);
            }
        };
        const size_t chunks = std::min<size_t>(size_t(cores), (missing.size() + 15) / 16);
        QSemaphore done;
        for (size_t c = 1; c < chunks; ++c)
            QThreadPool::globalInstance()->start([&, c] {
                drawSome(missing.size() * c / chunks, missing.size() * (c + 1) / chunks);
                done.release();
            });
        drawSome(0, missing.size() / std::max<size_t>(chunks, 1));
        done.acquire(int(chunks > 0 ? chunks - 1 : 0));
        for (size_t k = 0; k < missing.size(); ++k) {
            ElementTiles::shared().insert(missing[k].second, drawn[k]);
            items[missing[k].first].tile = ElementTiles::Placed{drawn[k], missing[k].second.origin};
        }
    }

    const int bands = std::clamp(target.height() / kLeastBandHeight, 1, cores);
    const int bandHeight = (target.height() + bands - 1) / bands;
    QSemaphore finished;
    int started = 0;
    for (int b = 1; b < bands; ++b) {
        const int top = b * bandHeight;
        const int height = std::min(bandHeight, target.height() - top);
        if (height <= 0)
            break;
        QThreadPool::globalInstance()->start([&, top, height] {
            drawBand(target, top, height, worldToTarget, items);
            finished.release();
        });
        ++started;
    }
    drawBand(target, 0, std::min(bandHeight, target.height()), worldToTarget, items);
    finished.acquire(started);
}

} // namespace korvel
