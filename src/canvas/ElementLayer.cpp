#include "canvas/ElementLayer.h"

#include "canvas/ParallelFor.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "render/ElementExtent.h"
#include "render/ElementFonts.h"
#include "render/ElementRenderer.h"
#include "render/ElementShape.h"
#include "render/GridRenderer.h"
#include "render/LockBadge.h"
#include "render/RenderCache.h"

#include <QHash>
#include <QPainter>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvel {

namespace {

// Below this much work a region is drawn on the calling thread alone.
constexpr qsizetype kParallelElements = 64;
constexpr qint64 kParallelPixels = 256 * 256;
// Rows of device pixels each band has at least.
constexpr int kMinimumBandRows = 32;
// A dirty area beyond this share of the picture is drawn whole.
constexpr double kWholeShare = 0.6;

bool sameSetting(const ElementLayer::Setting& a, const ElementLayer::Setting& b)
{
    return a.size == b.size && a.devicePixelRatio == b.devicePixelRatio && a.transform.zoom == b.transform.zoom
        && a.background == b.background && a.grid == b.grid;
}

// Whether a device offset is whole, allowing for the rounding of the scroll
// arithmetic.
std::optional<int> wholePixels(double offset)
{
    const double rounded = std::round(offset);
    if (!std::isfinite(offset) || std::abs(offset - rounded) > 1e-6 || std::abs(rounded) > 1e9)
        return std::nullopt;
    return int(rounded);
}

qint64 area(const QRegion& region)
{
    qint64 total = 0;
    for (const QRect& r : region)
        total += qint64(r.width()) * r.height();
    return total;
}

} // namespace

ElementLayer::ElementLayer(const Scene& scene)
    : m_scene(scene)
    , m_sceneWatch(QObject::connect(&scene, &Scene::elementsChanged, [this] { m_sceneChanged = true; }))
{
}

ElementLayer::~ElementLayer()
{
    QObject::disconnect(m_sceneWatch);
}

void ElementLayer::invalidate()
{
    m_valid = false;
}

QRect ElementLayer::deviceRect(const std::optional<QRectF>& extent) const
{
    if (!extent)
        return {};
    const double scale = m_setting.transform.zoom * m_setting.devicePixelRatio;
    const QPointF scroll = m_setting.transform.scroll;
    const QRectF device((extent->left() + scroll.x()) * scale, (extent->top() + scroll.y()) * scale,
        extent->width() * scale, extent->height() * scale);
    // Cut to the picture in floating point first, so huge extents never
    // overflow the integer rectangle; one pixel more on every side takes in
    // the antialiased rim.
    const QRectF bounds(QPointF(0, 0), QSizeF(m_image.size()));
    const QRectF grown = device.adjusted(-1, -1, 1, 1);
    if (!(grown.right() >= bounds.left() && grown.left() <= bounds.right() && grown.bottom() >= bounds.top()
            && grown.top() <= bounds.bottom()))
        return {};
    return (grown & bounds).toAlignedRect() & m_image.rect();
}

bool ElementLayer::isDrawn(qsizetype index) const
{
    const KorvelElement& e = m_scene.elements().at(index);
    return !e.isDeleted && !(m_setting.skippedId && e.id == *m_setting.skippedId);
}

void ElementLayer::measure(const std::vector<qsizetype>& indices)
{
    const auto one = [&](qsizetype i) {
        m_entries[size_t(i)].extent = ElementExtent::painted(m_entries[size_t(i)].element);
    };
    if (qsizetype(indices.size()) < kParallelElements) {
        for (qsizetype i : indices)
            one(i);
        return;
    }
    const int chunk = 256;
    const int chunks = int((indices.size() + chunk - 1) / chunk);
    parallelFor(chunks, [&](int c) {
        const size_t end = std::min(indices.size(), size_t(c + 1) * chunk);
        for (size_t k = size_t(c) * chunk; k < end; ++k)
            one(indices[k]);
    });
}

void ElementLayer::syncElements(QRegion* dirty)
{
    if (!m_sceneChanged && m_entries.size() == size_t(m_scene.elements().size()))
        return;
    m_sceneChanged = false;
    const QList<KorvelElement>& current = m_scene.elements();
    const qsizetype count = current.size();
    const qsizetype known = qsizetype(m_entries.size());
    std::vector<qsizetype> changed;
    if (known == count) {
        // Edits in place: only the elements that differ.
        for (qsizetype i = 0; i < count; ++i) {
            Entry& entry = m_entries[size_t(i)];
            if (entry.element == current[i])
                continue;
            if (dirty)
                *dirty += deviceRect(entry.extent);
            entry = Entry{current[i], std::nullopt, nullptr};
            changed.push_back(i);
        }
    } else {
        // Insertions and removals: what lies between the common start and
        // the common end of the two lists.
        const qsizetype shorter = std::min(known, count);
        qsizetype head = 0;
        while (head < shorter && m_entries[size_t(head)].element == current[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && m_entries[size_t(known - 1 - tail)].element == current[count - 1 - tail])
            ++tail;
        if (dirty)
            for (qsizetype i = head; i < known - tail; ++i)
                *dirty += deviceRect(m_entries[size_t(i)].extent);
        std::vector<Entry> entries;
        entries.reserve(size_t(count));
        std::move(m_entries.begin(), m_entries.begin() + head, std::back_inserter(entries));
        for (qsizetype i = head; i < count - tail; ++i) {
            entries.push_back(Entry{current[i], std::nullopt, nullptr});
            changed.push_back(i);
        }
        std::move(m_entries.end() - tail, m_entries.end(), std::back_inserter(entries));
        m_entries = std::move(entries);
    }
    measure(changed);
    if (dirty)
        for (qsizetype i : changed)
            *dirty += deviceRect(m_entries[size_t(i)].extent);
}

bool ElementLayer::shift(int dx, int dy)
{
    const int width = m_image.width();
    const int height = m_image.height();
    if (std::abs(dx) >= width || std::abs(dy) >= height)
        return false;
    const qsizetype stride = m_image.bytesPerLine();
    const size_t rowBytes = size_t(width - std::abs(dx)) * 4;
    const int from = std::max(0, -dx);
    const int to = std::max(0, dx);
    uchar* bits = m_image.bits();
    const auto moveRow = [&](int y) {
        std::memmove(bits + y * stride + to * 4, bits + (y - dy) * stride + from * 4, rowBytes);
    };
    // Rows are taken in the order that reads each before it is written over.
    if (dy > 0)
        for (int y = height - 1; y >= dy; --y)
            moveRow(y);
    else
        for (int y = 0; y < height + dy; ++y)
            moveRow(y);
    return true;
}

void ElementLayer::update(ImageStore& images, const Setting& setting)
{
    // The fonts and the lock glyph are set up on this thread before any
    // band or measuring thread can ask for them first.
    static const bool sharedResourcesReady = [] {
        ElementFonts::systemFont(12);
        LockBadge::image();
        return true;
    }();
    Q_UNUSED(sharedResourcesReady);
    m_lastDrawn = QRegion();
    const QSize pixels = (QSizeF(setting.size) * setting.devicePixelRatio).toSize();
    if (pixels.isEmpty()) {
        m_setting = setting;
        m_image = QImage();
        m_valid = false;
        return;
    }

    if (!m_valid || !sameSetting(m_setting, setting)) {
        m_setting = setting;
        if (m_image.size() != pixels) {
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            // Without memory for the picture there is nothing to keep.
            if (m_image.isNull())
                return;
        }
        m_image.setDevicePixelRatio(setting.devicePixelRatio);
        syncElements(nullptr);
        draw(QRegion(m_image.rect()), images);
        m_valid = true;
        return;
    }

    QRegion dirty;
    const QPointF from = m_setting.transform.scroll;
    const QPointF to = setting.transform.scroll;
    if (to != from) {
        const double scale = setting.transform.zoom * setting.devicePixelRatio;
        const auto dx = wholePixels((to.x() - from.x()) * scale);
        const auto dy = wholePixels((to.y() - from.y()) * scale);
        if (!dx || !dy || ((*dx != 0 || *dy != 0) && !shift(*dx, *dy))) {
            m_valid = false;
            update(images, setting);
            return;
        }
        const QRect all = m_image.rect();
        if (*dx > 0)
            dirty += QRect(0, 0, *dx, all.height());
        else if (*dx < 0)
            dirty += QRect(all.width() + *dx, 0, -*dx, all.height());
        if (*dy > 0)
            dirty += QRect(0, 0, all.width(), *dy);
        else if (*dy < 0)
            dirty += QRect(0, all.height() + *dy, all.width(), -*dy);
        // The kept pixels show the old scroll moved by whole pixels: that is
        // where the picture now stands, to the last bit, and where the
        // uncovered strips are drawn.
        m_setting.transform.scroll = from + QPointF(*dx, *dy) / scale;
    }

    syncElements(&dirty);
    // The element being edited in place appears or disappears.
    if (setting.skippedId != m_setting.skippedId) {
        for (const std::optional<QString>& id : {m_setting.skippedId, setting.skippedId}) {
            const qsizetype i = id ? m_scene.indexOf(*id) : -1;
            if (i >= 0)
                dirty += deviceRect(m_entries[size_t(i)].extent);
        }
        m_setting.skippedId = setting.skippedId;
    }
    if (dirty.isEmpty())
        return;
    if (area(dirty) > qint64(kWholeShare * m_image.width() * m_image.height()))
        dirty = QRegion(m_image.rect());
    draw(dirty, images);
}

void ElementLayer::draw(const QRegion& region, ImageStore& images)
{
    m_lastDrawn = region;
    const QRect bounds = region.boundingRect();
    const bool several = region.rectCount() > 1;

    // The elements to draw, bottom first, with their device rectangles.
    std::vector<qsizetype> drawn;
    std::vector<QRect> rects;
    const QList<KorvelElement>& elements = m_scene.elements();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (!isDrawn(i))
            continue;
        const QRect r = deviceRect(m_entries[size_t(i)].extent);
        if (r.isEmpty() || !r.intersects(bounds) || (several && !region.intersects(r)))
            continue;
        drawn.push_back(i);
        rects.push_back(r);
    }

    // Shapes are made once per element and kept with its entry; pictures
    // are decoded here, on this thread, which owns the image store.
    std::vector<qsizetype> unshaped;
    QHash<QString, QImage> pictures;
    for (qsizetype i : drawn) {
        if (!m_entries[size_t(i)].shape)
            unshaped.push_back(i);
        const KorvelElement& e = elements.at(i);
        if (e.type == ElementType::image && e.fileId && !pictures.contains(*e.fileId))
            if (const auto picture = images.image(e.fileId))
                pictures.insert(*e.fileId, *picture);
    }
    const auto makeShape = [&](qsizetype i) { m_entries[size_t(i)].shape = RenderCache::shared().shape(elements.at(i)); };
    if (qsizetype(unshaped.size()) >= kParallelElements) {
        const int chunk = 64;
        parallelFor(int((unshaped.size() + chunk - 1) / chunk), [&](int c) {
            const size_t end = std::min(unshaped.size(), size_t(c + 1) * chunk);
            for (size_t k = size_t(c) * chunk; k < end; ++k)
                makeShape(unshaped[k]);
        });
    } else {
        for (qsizetype i : unshaped)
            makeShape(i);
    }

    // Bands of whole rows, each drawn by its own painter into its own rows of
    // the picture.
    int bands = 1;
    if ((qsizetype(drawn.size()) >= kParallelElements || qint64(bounds.width()) * bounds.height() >= kParallelPixels))
        bands = std::clamp(bounds.height() / kMinimumBandRows, 1, 2 * QThreadPool::globalInstance()->maxThreadCount());
    const double dpr = m_setting.devicePixelRatio;
    const double zoom = m_setting.transform.zoom;
    const QPointF scroll = m_setting.transform.scroll;
    const QColor background = m_setting.background;
    const bool grid = m_setting.grid;
    // Detached here, once: the bands write into the same pixels.
    uchar* const pixels = m_image.bits();
    const auto drawBand = [&](int b) {
        const int top = bounds.top() + int(qint64(bounds.height()) * b / bands);
        const int bottom = bounds.top() + int(qint64(bounds.height()) * (b + 1) / bands);
        const QRect band(0, top, m_image.width(), bottom - top);
        const QRegion clip = region & band;
        if (clip.isEmpty())
            return;
        QImage rows(pixels + qsizetype(top) * m_image.bytesPerLine(), m_image.width(), band.height(),
            m_image.bytesPerLine(), m_image.format());
        QPainter painter(&rows);
        painter.setClipRegion(clip.translated(0, -top));
        painter.translate(0, -top);
        const QRect clipBounds = clip.boundingRect();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(clipBounds, background.alpha() == 255 ? background : QColor(Qt::white));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (background.alpha() != 255)
            painter.fillRect(clipBounds, background);
        painter.scale(dpr, dpr);
        if (grid)
            GridRenderer::render(painter, QRectF(clipBounds.topLeft() / dpr, QSizeF(clipBounds.size()) / dpr), zoom, scroll);
        painter.scale(zoom, zoom);
        painter.translate(scroll);
        for (size_t k = 0; k < drawn.size(); ++k) {
            if (!rects[k].intersects(clipBounds) || (clip.rectCount() > 1 && !clip.intersects(rects[k])))
                continue;
            const KorvelElement& e = elements.at(drawn[k]);
            const QImage* picture = nullptr;
            if (e.type == ElementType::image && e.fileId)
                if (const auto found = pictures.constFind(*e.fileId); found != pictures.cend())
                    picture = &*found;
            ElementRenderer::drawElement(e, *m_entries[size_t(drawn[k])].shape, painter, picture);
        }
    };
    if (bands == 1)
        drawBand(0);
    else
        parallelFor(bands, drawBand);
}

} // namespace korvel
