#include "render/SceneRenderer.h"

#include "render/ElementExtent.h"
#include "render/ElementFonts.h"
#include "render/ElementRenderer.h"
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
    int top = 0;    // device rows the element can reach
    int bottom = 0;
};

// Rows narrower than this are not worth a thread of their own.
constexpr int kLeastBandHeight = 48;

void drawBand(QImage& target, int top, int height, const QTransform& worldToTarget, const std::vector<Prepared>& items)
{
    QImage band(target.scanLine(top), target.width(), height, target.bytesPerLine(), target.format());
    band.setDevicePixelRatio(target.devicePixelRatio());
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(worldToTarget * QTransform::fromTranslate(0, -top));
    const int bottom = top + height;
    for (const Prepared& item : items)
        if (item.bottom >= top && item.top < bottom)
            ElementRenderer::drawElement(*item.element, *item.shape, painter, item.image ? &*item.image : nullptr);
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
    for (const KorvelElement& e : elements) {
        const auto extent = ElementExtent::painted(e);
        if (!extent)
            continue;
        const QRectF device = worldToTarget.mapRect(*extent);
        if (!(device.right() >= frame.left() && device.left() <= frame.right() && device.bottom() >= frame.top()
                && device.top() <= frame.bottom()))
            continue;
        Prepared item;
        item.element = &e;
        item.shape = cache.shape(e);
        if (e.type == ElementType::image && images)
            item.image = images->image(e.fileId);
        item.top = int(std::clamp(std::floor(device.top()), 0.0, frame.bottom()));
        item.bottom = int(std::clamp(std::ceil(device.bottom()), 0.0, frame.bottom()));
        items.push_back(std::move(item));
    }
    if (items.empty())
        return;

    const int cores = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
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
