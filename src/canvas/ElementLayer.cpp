#include "canvas/ElementLayer.h"

#include "canvas/RegionUnion.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "platform/BandScheduler.h"
#include "render/ElementExtent.h"
#include "render/ElementFonts.h"
#include "render/ElementRenderer.h"
#include "render/ElementShape.h"
#include "render/GridRenderer.h"
#include "render/LockBadge.h"
#include "render/RegionIndex.h"
#include "render/RenderCache.h"
#include "render/SceneRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace korvel {

namespace {

// Elements digested per call of a band thread.
constexpr size_t kDigestChunk = 256;
// Elements given a new shape per call of a band thread: a shape costs far
// more than a digest, and a restyle of a thousand elements must keep every
// thread busy.
constexpr size_t kShapeChunk = 32;
// Elements listed for a draw per run of a thread, when there are many.
constexpr qsizetype kListChunk = 2048;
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

// Calls `one` on each of `indices`, on all band threads in chunks of `chunk`
// when they are many; each call must touch only what belongs to its index.
template <typename One>
void forEach(const std::vector<qsizetype>& indices, const One& one, size_t chunk = kDigestChunk)
{
    BandScheduler::forEach(indices.size(), chunk, [&](size_t k) { one(indices[k]); });
}

qint64 area(const QRegion& region)
{
    qint64 total = 0;
    for (const QRect& r : region)
        total += qint64(r.width()) * r.height();
    return total;
}

} // namespace

ElementLayer::Entry ElementLayer::Entry::of(const KorvelElement& element)
{
    return {std::nullopt, nullptr, ElementFingerprint::of(element), RenderCache::Key::of(element).fingerprint()};
}

ElementLayer::ElementLayer(const Scene& scene)
    : m_scene(scene)
    , m_sceneWatch(QObject::connect(&scene, &Scene::elementsChanged,
          [this] {
              if (!m_editNoticed)
                  m_wholeChange = true;
              m_editNoticed = false;
          }))
    , m_editWatch(QObject::connect(&scene, &Scene::elementsEdited, [this](const QList<qsizetype>& indices) {
        m_edited += indices;
        m_editNoticed = true;
    }))
{
}

ElementLayer::~ElementLayer()
{
    QObject::disconnect(m_sceneWatch);
    QObject::disconnect(m_editWatch);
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
    const QList<KorvelElement>& elements = m_scene.elements();
    forEach(indices, [&](qsizetype i) {
        Entry& entry = m_entries[size_t(i)];
        if (!entry.shape)
            entry.shape = shapeFor(i);
        entry.extent = ElementExtent::painted(elements.at(i), *entry.shape);
    }, kShapeChunk);
}

std::shared_ptr<const ElementShape> ElementLayer::shapeFor(qsizetype index) const
{
    // A lifted element that changes shape (an arrow bound to what is
    // dragged) takes a new one at every step of its gesture: those are its
    // own, so they never push the rest of the drawing's shapes out of the
    // shared cache.
    const KorvelElement& e = m_scene.elements().at(index);
    return index < qsizetype(m_lifted.size()) && m_lifted[size_t(index)]
        ? std::make_shared<const ElementShape>(ElementShape::build(e))
        : RenderCache::shared().shape(e);
}

void ElementLayer::syncElements(QRegion* dirty)
{
    const QList<KorvelElement>& current = m_scene.elements();
    const qsizetype count = current.size();
    const qsizetype known = qsizetype(m_entries.size());
    const bool whole = m_wholeChange || known != count;
    m_lastChanged.clear();
    m_vacated = QRegion();
    // A list that changed whole ends any lifting, while the entries still
    // say where the lifted elements were drawn.
    if (whole)
        dropLift();
    if (!whole && m_edited.isEmpty())
        return;
    QList<qsizetype> edited = std::move(m_edited);
    m_edited.clear();
    m_wholeChange = false;
    std::vector<qsizetype> changed;
    // Elements that only took other colours: their pixels change where they
    // already were, and their shapes and extents stay.
    std::vector<qsizetype> repainted;
    // Where the elements that changed were drawn before.
    std::vector<QRect> before;
    if (!whole) {
        // The elements the scene named, each once.
        std::sort(edited.begin(), edited.end());
        edited.erase(std::unique(edited.begin(), edited.end()), edited.end());
        std::vector<qsizetype> named;
        named.reserve(size_t(edited.size()));
        for (const qsizetype i : edited)
            if (i >= 0 && i < count)
                named.push_back(i);
        const std::vector<Digest> digests = digestsOf(named);
        for (size_t k = 0; k < named.size(); ++k)
            catchUp(named[k], digests[k], before, repainted, changed);
        m_vacated = RegionUnion::of(before);
        if (dirty)
            *dirty += m_vacated;
    } else if (known == count) {
        // Edits in place: only the elements that differ.
        std::vector<qsizetype> all(static_cast<size_t>(count));
        std::iota(all.begin(), all.end(), 0);
        const std::vector<Digest> digests = digestsOf(all);
        for (qsizetype i = 0; i < count; ++i)
            catchUp(i, digests[size_t(i)], before, repainted, changed);
        if (dirty)
            *dirty += RegionUnion::of(before);
    } else {
        // Insertions and removals: what lies between the common start and
        // the common end of the two lists.
        const qsizetype shorter = std::min(known, count);
        const auto same = [&](qsizetype entry, qsizetype element) {
            return m_entries[size_t(entry)].print == ElementFingerprint::of(current[element]);
        };
        qsizetype head = 0;
        while (head < shorter && same(head, head))
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && same(known - 1 - tail, count - 1 - tail))
            ++tail;
        if (dirty) {
            for (qsizetype i = head; i < known - tail; ++i)
                before.push_back(deviceRect(m_entries[size_t(i)].extent));
            *dirty += RegionUnion::of(before);
        }
        std::vector<Entry> entries(static_cast<size_t>(count));
        std::move(m_entries.begin(), m_entries.begin() + head, entries.begin());
        std::move(m_entries.end() - tail, m_entries.end(), entries.end() - tail);
        for (qsizetype i = head; i < count - tail; ++i)
            changed.push_back(i);
        // Digesting a whole drawing as it opens is worth all cores.
        forEach(changed, [&](qsizetype i) { entries[size_t(i)] = Entry::of(current[i]); });
        m_entries = std::move(entries);
    }
    measure(changed);
    if (dirty) {
        std::vector<QRect> after;
        after.reserve(changed.size());
        for (qsizetype i : changed)
            after.push_back(deviceRect(m_entries[size_t(i)].extent));
        *dirty += RegionUnion::of(after);
    }
    if (whole)
        return;
    // A gesture lifts every element that changed, repainted ones too, in
    // stacking order.
    if (!repainted.empty()) {
        changed.insert(changed.end(), repainted.begin(), repainted.end());
        std::sort(changed.begin(), changed.end());
    }
    m_lastChanged = std::move(changed);
}

std::vector<ElementLayer::Digest> ElementLayer::digestsOf(const std::vector<qsizetype>& indices) const
{
    const QList<KorvelElement>& elements = m_scene.elements();
    std::vector<Digest> digests(indices.size());
    BandScheduler::forEach(indices.size(), kDigestChunk, [&](size_t k) {
        const KorvelElement& e = elements.at(indices[k]);
        const ElementFingerprint& was = m_entries[size_t(indices[k])].print;
        Digest& digest = digests[k];
        digest.print = ElementFingerprint::of(e);
        if (digest.print.rest != was.rest)
            digest.shapePrint = RenderCache::Key::of(e).fingerprint();
    });
    return digests;
}

void ElementLayer::catchUp(qsizetype index, const Digest& now, std::vector<QRect>& covered,
    std::vector<qsizetype>& repainted, std::vector<qsizetype>& changed)
{
    Entry& entry = m_entries[size_t(index)];
    const ElementFingerprint& print = now.print;
    if (entry.print == print)
        return;
    covered.push_back(deviceRect(entry.extent));
    // The shape's inputs are among the fields besides the colours: when
    // those stay, so do the shape and the extent.
    if (entry.print.rest == print.rest) {
        entry.print = print;
        repainted.push_back(index);
        return;
    }
    // An element that only moved keeps its shape.
    Entry caught{std::nullopt, nullptr, print, now.shapePrint};
    if (caught.shapePrint == entry.shapePrint)
        caught.shape = std::move(entry.shape);
    entry = std::move(caught);
    changed.push_back(index);
}

bool ElementLayer::shift(int dx, int dy)
{
    const int width = m_image.width();
    const int height = m_image.height();
    if (std::abs(dx) >= width || std::abs(dy) >= height)
        return false;
    // The view's pixel p showed at p - d what it shows now, kept at
    // p - d + origin.
    const auto wrap = [](int value, int size) { return (value % size + size) % size; };
    m_origin = QPoint(wrap(m_origin.x() - dx, width), wrap(m_origin.y() - dy, height));
    return true;
}

QVarLengthArray<ElementLayer::Tile, 4> ElementLayer::tiles(const QRect& rect) const
{
    QVarLengthArray<Tile, 4> result;
    const QRect area = rect & m_image.rect();
    if (area.isEmpty())
        return result;
    // The view's columns up to the split are kept from the origin on; the
    // rest, from the storage's left edge. Rows likewise.
    struct Span {
        int from, to, offset;
    };
    const int width = m_image.width();
    const int height = m_image.height();
    const Span columns[] = {
        {0, width - m_origin.x(), m_origin.x()}, {width - m_origin.x(), width, m_origin.x() - width}};
    const Span rows[] = {
        {0, height - m_origin.y(), m_origin.y()}, {height - m_origin.y(), height, m_origin.y() - height}};
    for (const Span& r : rows)
        for (const Span& c : columns) {
            const QRect cell = area & QRect(c.from, r.from, c.to - c.from, r.to - r.from);
            if (!cell.isEmpty())
                result.append({cell, QPoint(c.offset, r.offset)});
        }
    return result;
}

const QImage& ElementLayer::image()
{
    if (m_origin.isNull())
        return m_image;
    const auto straighten = [this](QImage& image) {
        if (image.isNull())
            return;
        const qsizetype stride = image.bytesPerLine();
        uchar* const bits = image.bits();
        for (int y = 0; y < image.height(); ++y) {
            auto* const row = reinterpret_cast<QRgb*>(bits + y * stride);
            std::rotate(row, row + m_origin.x(), row + image.width());
        }
        std::rotate(bits, bits + m_origin.y() * stride, bits + image.height() * stride);
    };
    straighten(m_image);
    if (m_stillValid)
        straighten(m_still);
    m_origin = QPoint();
    return m_image;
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
        m_origin = QPoint();
        syncElements(nullptr);
        dropLift();
        m_settle = QRegion();
        draw(QRegion(m_image.rect()), images, m_image, Part::all);
        m_valid = true;
        return;
    }

    QRegion dirty;
    const QPointF from = m_setting.transform.scroll;
    const QPointF to = setting.transform.scroll;
    const bool panned = to != from;
    const bool skipChanged = setting.skippedId != m_setting.skippedId;
    if (panned) {
        const double scale = setting.transform.zoom * setting.devicePixelRatio;
        const auto dx = wholePixels((to.x() - from.x()) * scale);
        const auto dy = wholePixels((to.y() - from.y()) * scale);
        if (!dx || !dy || ((*dx != 0 || *dy != 0) && !shift(*dx, *dy))) {
            m_valid = false;
            update(images, setting);
            return;
        }
        // The kept picture without the lifted elements is not moved along;
        // where lifted elements wait to be drawn again in their order moves
        // with the pixels that show them.
        dropLift();
        const QRect all = m_image.rect();
        m_settle = m_settle.translated(*dx, *dy) & all;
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
    if (skipChanged) {
        for (const std::optional<QString>& id : {m_setting.skippedId, setting.skippedId}) {
            const qsizetype i = id ? m_scene.indexOf(*id) : -1;
            if (i >= 0)
                dirty += deviceRect(m_entries[size_t(i)].extent);
        }
        m_setting.skippedId = setting.skippedId;
    }
    if (m_gesture && !panned && !skipChanged && !m_lastChanged.empty() && m_settle.isEmpty()) {
        drawLifted(dirty, m_vacated, images);
        return;
    }
    dirty += m_settle;
    m_settle = QRegion();
    if (dirty.isEmpty())
        return;
    if (area(dirty) > qint64(kWholeShare * m_image.width() * m_image.height()))
        dirty = QRegion(m_image.rect());
    draw(dirty, images, m_image, Part::all);
}

void ElementLayer::beginGesture()
{
    m_gesture = true;
}

void ElementLayer::endGesture()
{
    m_gesture = false;
    dropLift();
}

void ElementLayer::dropLift()
{
    if (m_liftedCount > 0) {
        std::vector<QRect> lifted;
        for (size_t i = 0; i < m_lifted.size() && i < m_entries.size(); ++i)
            if (m_lifted[i])
                lifted.push_back(deviceRect(m_entries[i].extent));
        m_settle += RegionUnion::of(lifted);
    }
    m_lifted.clear();
    m_liftedCount = 0;
    m_still = QImage();
    m_stillValid = false;
}

void ElementLayer::drawLifted(const QRegion& dirty, const QRegion& vacated, ImageStore& images)
{
    if (m_lifted.size() != m_entries.size())
        m_lifted.assign(m_entries.size(), false);
    if (!m_stillValid) {
        // The picture as it stands, lifted elements still in it; their
        // areas are drawn again without them below.
        m_still = m_image.copy();
        m_stillValid = !m_still.isNull();
        if (!m_stillValid) {
            draw(dirty, images, m_image, Part::all);
            return;
        }
    }
    bool joined = false;
    for (const qsizetype i : m_lastChanged)
        if (!m_lifted[size_t(i)]) {
            m_lifted[size_t(i)] = true;
            ++m_liftedCount;
            joined = true;
        }
    // Where newly lifted elements were, the still picture shows what lies
    // under and over them; the lifted elements that were there are already
    // out of it.
    if (joined)
        draw(vacated & m_still.rect(), images, m_still, Part::still);
    QRegion region = dirty & m_image.rect();
    if (area(region) > qint64(kWholeShare * m_image.width() * m_image.height()))
        region = QRegion(m_image.rect());
    uchar* const pixels = m_image.bits();
    for (const QRect& r : region)
        for (const Tile& tile : tiles(r)) {
            const QRect kept = tile.view.translated(tile.offset);
            for (int y = kept.top(); y <= kept.bottom(); ++y)
                std::memcpy(pixels + y * m_image.bytesPerLine() + kept.left() * 4,
                    m_still.constScanLine(y) + kept.left() * 4, size_t(kept.width()) * 4);
        }
    draw(region, images, m_image, Part::lifted);
    m_lastDrawn = region;
}

void ElementLayer::draw(const QRegion& region, ImageStore& images, QImage& target, Part part)
{
    if (&target == &m_image)
        m_lastDrawn = region;
    const QRect bounds = region.boundingRect();
    const bool several = region.rectCount() > 1;
    const RegionIndex index(several ? region : QRegion());

    // The elements to draw, bottom first, with their device rectangles.
    std::vector<qsizetype> drawn;
    std::vector<QRect> rects;
    const QList<KorvelElement>& elements = m_scene.elements();
    // Most of a big drawing lies away from a small region: its extents are
    // told apart from the region's in world units first, with a margin of
    // device pixels beyond what deviceRect() could round or grow by, before
    // the elements themselves are read.
    const double scale = m_setting.transform.zoom * m_setting.devicePixelRatio;
    const QPointF scroll = m_setting.transform.scroll;
    constexpr double kMargin = 4;
    const bool scaled = scale > 0 && std::isfinite(scale);
    constexpr double kAll = std::numeric_limits<double>::infinity();
    const double left = scaled ? (bounds.left() - kMargin) / scale - scroll.x() : -kAll;
    const double right = scaled ? (bounds.right() + 1 + kMargin) / scale - scroll.x() : kAll;
    const double top = scaled ? (bounds.top() - kMargin) / scale - scroll.y() : -kAll;
    const double bottom = scaled ? (bounds.bottom() + 1 + kMargin) / scale - scroll.y() : kAll;
    const auto list = [&](qsizetype from, qsizetype to, std::vector<qsizetype>& drawnHere, std::vector<QRect>& rectsHere) {
        for (qsizetype i = from; i < to; ++i) {
            const std::optional<QRectF>& extent = m_entries[size_t(i)].extent;
            if (!extent || extent->right() < left || extent->left() > right || extent->bottom() < top
                || extent->top() > bottom)
                continue;
            if (part != Part::all
                && (i < qsizetype(m_lifted.size()) && m_lifted[size_t(i)]) != (part == Part::lifted))
                continue;
            const QRect r = deviceRect(extent);
            if (r.isEmpty() || !r.intersects(bounds) || (several && !index.intersects(r)))
                continue;
            // Last, as it reads the element itself.
            if (!isDrawn(i))
                continue;
            drawnHere.push_back(i);
            rectsHere.push_back(r);
        }
    };
    const qsizetype count = elements.size();
    if (count < 2 * kListChunk) {
        list(0, count, drawn, rects);
    } else {
        // A big drawing is listed in runs on all cores, joined in order.
        const int runs = int((count + kListChunk - 1) / kListChunk);
        std::vector<std::vector<qsizetype>> drawnIn(static_cast<size_t>(runs));
        std::vector<std::vector<QRect>> rectsIn(static_cast<size_t>(runs));
        BandScheduler::run(runs, [&](int run) {
            list(run * kListChunk, std::min(count, (run + 1) * kListChunk), drawnIn[size_t(run)], rectsIn[size_t(run)]);
        });
        for (int run = 0; run < runs; ++run) {
            drawn.insert(drawn.end(), drawnIn[size_t(run)].begin(), drawnIn[size_t(run)].end());
            rects.insert(rects.end(), rectsIn[size_t(run)].begin(), rectsIn[size_t(run)].end());
        }
    }

    // Shapes are made once per element and kept with its entry; pictures
    // are decoded here, on this thread, which owns the image store.
    std::vector<qsizetype> unshaped;
    std::unordered_map<QString, QImage> pictures;
    for (qsizetype i : drawn) {
        if (!m_entries[size_t(i)].shape)
            unshaped.push_back(i);
        const KorvelElement& e = elements.at(i);
        if (e.type == ElementType::image && e.fileId && !pictures.contains(*e.fileId))
            if (const auto picture = images.image(e.fileId))
                pictures.emplace(*e.fileId, *picture);
    }
    forEach(unshaped, [&](qsizetype i) { m_entries[size_t(i)].shape = shapeFor(i); }, kShapeChunk);

    std::vector<SceneRenderer::Item> items;
    items.reserve(drawn.size());
    for (size_t k = 0; k < drawn.size(); ++k) {
        const KorvelElement& e = elements.at(drawn[k]);
        const QImage* picture = nullptr;
        if (e.type == ElementType::image && e.fileId)
            if (const auto found = pictures.find(*e.fileId); found != pictures.end())
                picture = &found->second;
        // The entries keep the shapes alive through the paint: the items
        // only point at them, sparing a count up and down on every shape
        // drawn.
        const std::shared_ptr<const ElementShape> shape(std::shared_ptr<const void>(), m_entries[size_t(drawn[k])].shape.get());
        items.push_back({&e, shape, picture, rects[k]});
    }

    const double dpr = m_setting.devicePixelRatio;
    const double zoom = m_setting.transform.zoom;
    const QColor background = m_setting.background;
    const bool grid = m_setting.grid;
    const QTransform worldToDevice = QTransform::fromTranslate(scroll.x(), scroll.y()) * QTransform::fromScale(zoom * dpr, zoom * dpr);
    // Each tile of the view is drawn where it is kept, moved by whole
    // pixels, so it comes out as it would in an unwrapped picture.
    for (const Tile& tile : tiles(target.rect())) {
        const QRegion here = region & tile.view;
        if (here.isEmpty())
            continue;
        const QPoint offset = tile.offset;
        std::vector<SceneRenderer::Item> moved;
        if (!offset.isNull())
            for (const SceneRenderer::Item& item : items)
                if (item.device.intersects(tile.view)) {
                    moved.push_back(item);
                    moved.back().device.translate(offset);
                }
        const auto underlay = [&](QPainter& painter, QImage& rows, int top, const QRect& rect) {
            if (background.alpha() == 255) {
                // Filled here rather than by the painter, which hands the
                // rows of a tall strip to threads of its own.
                const QRgb fill = background.rgba();
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    std::fill_n(reinterpret_cast<QRgb*>(rows.scanLine(y - top)) + rect.left(), rect.width(), fill);
            } else {
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.fillRect(rect, Qt::white);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                painter.fillRect(rect, background);
            }
            if (grid)
                GridRenderer::render(rows, QPoint(0, top) - offset, rect.translated(-offset), dpr, zoom, scroll);
        };
        SceneRenderer::paint(target, here.translated(offset),
            worldToDevice * QTransform::fromTranslate(offset.x(), offset.y()), offset.isNull() ? items : moved,
            part == Part::lifted ? SceneRenderer::Underlay() : underlay);
    }
}

} // namespace korvel
