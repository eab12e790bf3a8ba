#include "canvas/CanvasView.h"

#include "canvas/CanvasCursors.h"
#include "canvas/CanvasEdits.h"
#include "canvas/PaintedPixels.h"
#include "canvas/InPlaceTextEditor.h"
#include "canvas/SelectionOverlay.h"
#include "canvas/UncoveredScroll.h"
#include "canvas/WheelDelta.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/FileDialogs.h"
#include "editor/History.h"
#include "render/ElementExtent.h"
#include "render/ElementFonts.h"
#include "render/ElementRenderer.h"
#include "render/RenderCache.h"
#include "tools/SelectionTool.h"
#include "tools/ToolManager.h"

#include <QBackingStore>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace korvel {

namespace {

// How long a zoom gesture may pause before the picture is drawn afresh.
constexpr int kZoomSettleMs = 150;
// Copies of fewer pixels than this are not worth Qt's threads, and Qt keeps
// a copy of fewer rows than this on the painting thread.
constexpr qint64 kThreadedCopyPixels = 256 * 256;
constexpr int kRowsCopiedAlone = 64;
// The text the text tool gives a new element; the editor shows it as empty.
const QString kPlaceholderText = QStringLiteral("Text");

// The area a paint event asks for is often many rectangles (the strips of a
// pan, the rings of the shadows). Through a clip of many rectangles Qt sends
// every image through its general path, span by span; cut to one rectangle
// that lies within that area, it copies or blends the rows directly, and
// the pixels come out the same. At a ratio that is not whole a rectangle's
// edges fall between device pixels and the cut could take some away: the
// clip is then left as it is.
class OneRectClip {
public:
    OneRectClip(QPainter& painter, qreal devicePixelRatio)
        : m_painter(painter)
        , m_active(devicePixelRatio == std::floor(devicePixelRatio))
    {
    }
    ~OneRectClip()
    {
        if (m_active)
            m_painter.setClipping(false);
    }
    OneRectClip(const OneRectClip&) = delete;
    OneRectClip& operator=(const OneRectClip&) = delete;

    // `rect`, in the painter's coordinates, lies within the painted area.
    void cutTo(const QRect& rect) const
    {
        if (m_active)
            m_painter.setClipRect(rect);
    }

private:
    QPainter& m_painter;
    bool m_active;
};

// Whether a widget's place among the pixels of its window changes with an
// event: then what lies in the window's image under and around it is not
// known until it is painted again.
bool changesPlacement(QEvent::Type type)
{
    switch (type) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
        return true;
    default:
        return false;
    }
}

// Whether a shadow's picture is laid straight into the painted pixels.
bool laysDirectly(const CanvasView::Shadow& shadow, qreal ratio)
{
    return shadow.picture.devicePixelRatio() == ratio && PaintedPixels::laysOver(shadow.picture);
}

// The shadows as layers of a paint's one pass, less `left` (laid after it);
// none when one of them cannot be laid directly, as they go in their order.
QList<PaintedPixels::Layer> shadowLayers(const QList<CanvasView::Shadow>& shadows, qreal ratio, const QRegion& left)
{
    QList<PaintedPixels::Layer> layers;
    for (const CanvasView::Shadow& shadow : shadows) {
        if (!laysDirectly(shadow, ratio))
            return {};
        layers.append({&shadow.picture, shadow.at * int(ratio), shadow.area - left});
    }
    return layers;
}

} // namespace

CanvasView::CanvasView(Scene& scene, AppState& appState, History& history, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_appState(appState)
    , m_history(history)
    , m_toolManager(new ToolManager(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_zoomSettle.setSingleShot(true);
    m_zoomSettle.setInterval(kZoomSettleMs);
    connect(&m_zoomSettle, &QTimer::timeout, this, [this] {
        m_zoomPreview = false;
        invalidate();
    });

    const auto redraw = [this] { invalidate(); };
    connect(&m_scene, &Scene::elementsEdited, this, [this] { m_editNoticed = true; });
    connect(&m_scene, &Scene::elementsChanged, this, [this] {
        // A change of the drawing ends a zoom preview: the scaled old
        // picture would show it late.
        m_zoomPreview = false;
        // Edits of some elements in place are drawn at once; a new list
        // (another drawing, insertions, removals) is drawn at the next paint.
        if (std::exchange(m_editNoticed, false))
            showDrawingChange();
        else
            invalidate();
    });
    // A new selection changes only the overlay: the pixels under its old
    // and new place are painted again, not the whole canvas.
    connect(&m_appState, &AppState::selectedElementIdsChanged, this,
        [this] { invalidate(QRegion(m_overlayShown) + overlayRect()); });
    connect(&m_appState, &AppState::zoomChanged, this, redraw);
    // A pan of the canvas's own is shown by showPan().
    const auto scrolled = [this] {
        if (!m_panning)
            invalidate();
    };
    connect(&m_appState, &AppState::scrollXChanged, this, scrolled);
    connect(&m_appState, &AppState::scrollYChanged, this, scrolled);
    connect(&m_appState, &AppState::canvasBackgroundChanged, this, redraw);
    connect(&m_appState, &AppState::gridEnabledChanged, this, redraw);
    connect(&m_appState, &AppState::isEditingTextChanged, this, redraw);
    connect(&m_appState, &AppState::editingElementIdChanged, this, redraw);
    connect(&m_appState, &AppState::activeToolChanged, this, &CanvasView::refreshCursor);
    connect(&m_appState, &AppState::fitToViewRequestChanged, this, &CanvasView::fitRequested);
    // Shapes are kept by their content, not their drawing: those of a
    // drawing that is gone would only hold memory until they aged out.
    connect(&m_appState, &AppState::drawingReplaced, this, [this] {
        RenderCache::shared().clear();
        invalidate();
    });
    connect(&m_appState.images(), &ImageStore::filesChanged, this, [this] {
        m_layer.invalidate();
        invalidate();
    });
    refreshCursor();
}

CanvasView::~CanvasView() = default;

ViewTransform CanvasView::transform() const
{
    return ViewTransform{m_appState.zoom(), m_appState.scrollOffset()};
}

QPointF CanvasView::screenToWorld(QPointF view) const
{
    return transform().toWorld(view);
}

QPointF CanvasView::worldToScreen(QPointF world) const
{
    return transform().toView(world);
}

void CanvasView::zoom(double factor, QPointF around)
{
    const std::optional<ViewTransform> zoomed = transform().zoomedAbout(factor, around);
    if (!zoomed)
        return;
    m_appState.setZoom(zoomed->zoom);
    m_appState.setScrollOffset(zoomed->scroll);
    invalidate();
}

void CanvasView::zoomGesture(double factor, QPointF around)
{
    if (m_layer.isValid())
        m_zoomPreview = true;
    m_zoomSettle.start();
    zoom(factor, around);
}

void CanvasView::fitToView()
{
    const std::optional<QRectF> box = ElementExtent::drawnUnion(m_scene.nonDeletedElements());
    if (!box) {
        m_appState.setZoom(1);
        m_appState.setScrollOffset({0, 0});
        invalidate();
        return;
    }
    const ViewTransform fitted = ViewTransform::fitting(*box, size());
    m_appState.setZoom(fitted.zoom);
    m_appState.setScrollOffset(fitted.scroll);
    invalidate();
}

void CanvasView::fitRequested()
{
    const qint64 request = m_appState.fitToViewRequest();
    if (request == m_lastFitRequest)
        return;
    m_lastFitRequest = request;
    // Before the widget is shown its size is provisional: the fit waits for
    // the size it is shown at.
    if (isVisible()) {
        fitToView();
        m_fitPending = false;
    } else {
        m_fitPending = true;
    }
}

void CanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_fitPending && isVisible()) {
        m_fitPending = false;
        fitToView();
    }
}

void CanvasView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window whose size the window system keeps sends no resize after it
    // is shown; the fit then lands on the size the layout gave.
    if (m_fitPending)
        QTimer::singleShot(0, this, [this] {
            if (m_fitPending && isVisible()) {
                m_fitPending = false;
                fitToView();
            }
        });
}

ElementLayer::Setting CanvasView::layerSetting() const
{
    ElementLayer::Setting setting;
    setting.size = size();
    setting.devicePixelRatio = devicePixelRatioF();
    setting.transform = transform();
    setting.background = ElementRenderer::colorFromHex(m_appState.canvasBackground());
    setting.grid = m_appState.gridEnabled();
    if (m_appState.isEditingText())
        setting.skippedId = m_appState.editingElementId();
    return setting;
}

void CanvasView::paintScaledLayer(QPainter& painter)
{
    const ElementLayer::Setting& shown = m_layer.setting();
    const ViewTransform now = transform();
    painter.fillRect(rect(), ElementRenderer::colorFromHex(m_appState.canvasBackground()));
    painter.save();
    painter.translate((now.scroll - shown.transform.scroll) * now.zoom);
    painter.scale(now.zoom / shown.transform.zoom, now.zoom / shown.transform.zoom);
    painter.drawImage(QPointF(0, 0), m_layer.image());
    painter.restore();
}

void CanvasView::panBy(QPointF distance)
{
    const ViewTransform before = transform();
    m_panning = true;
    m_appState.setScrollOffset(before.scroll + distance / before.zoom);
    m_panning = false;
    showPan(before);
}

void CanvasView::showPan(const ViewTransform& before)
{
    const ViewTransform now = transform();
    const QPointF moved = (now.scroll - before.scroll) * now.zoom;
    const QPoint whole = moved.toPoint();
    const double ratio = devicePixelRatioF();
    // The screen's pixels can only move by whole pixels, logical and device
    // alike; the layer draws its strips where they then stand.
    const auto isWhole = [](double offset) { return std::abs(offset - std::round(offset)) < 1e-6; };
    const bool scrollable = isWhole(moved.x()) && isWhole(moved.y()) && isWhole(moved.x() * ratio)
        && isWhole(moved.y() * ratio) && std::abs(whole.x()) < width() && std::abs(whole.y()) < height();
    if (!scrollable || !isVisible() || !m_layer.isValid() || m_zoomPreview || before.zoom != now.zoom) {
        invalidate();
        return;
    }
    if (whole.isNull())
        return;
    // The paint moves the kept pixels in one pass, on every core, and
    // paints the rest of what shows. Under widgets or shadows Qt would move
    // them one uncovered rectangle at a time, and its own move of a bare
    // canvas takes one core.
    if (movesInPaint()) {
        m_unpaintedMove += whole;
        update(UncoveredScroll::visibleArea(*this));
        return;
    }
    // Only the canvas's own pixels move: the in-place editor and the
    // shadows stay put.
    UncoveredScroll::scroll(*this, whole, m_shadowArea);
    // Some window systems move the pixels in their own copy of the window
    // only: the image behind the painter no longer holds them.
    m_keptPixels = {};
    // The overlay moved along; painted again where it is, it comes out
    // exactly as a fresh paint would.
    invalidate(overlayRect());
}

bool CanvasView::movesInPaint() const
{
    const qreal ratio = devicePixelRatioF();
    if (ratio != std::floor(ratio) || m_textView)
        return false;
    QBackingStore* store = backingStore();
    const QPaintDevice* device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image;
}

void CanvasView::invalidate(const QRegion& area)
{
    // The image still holds the pixels as the last paint left them: what
    // now shows at `area` stood where the pans since then took it from.
    m_keptPixels -= area.translated(-m_unpaintedMove);
    update(area);
}

void CanvasView::invalidate()
{
    m_keptPixels = {};
    update();
}

QRegion CanvasView::overdrawnArea(const QRegion& overlaid) const
{
    QRegion area = UncoveredScroll::coveredPart(*this) + m_shadowArea + overlaid;
    for (QObject* object : children())
        if (auto* child = qobject_cast<QWidget*>(object); child && child->isVisible() && !child->isWindow())
            area += child->geometry();
    return area;
}

void CanvasView::watchCovers()
{
    for (QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        // Installing again only moves the filter to the front.
        parent->installEventFilter(this);
        for (QObject* child : parent->children())
            if (child != w && child->isWidgetType())
                child->installEventFilter(this);
    }
}

bool CanvasView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded || type == QEvent::ChildRemoved) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            if (type == QEvent::ChildAdded)
                child->installEventFilter(this);
            m_keptPixels = {};
        }
    } else if (changesPlacement(type)) {
        m_keptPixels = {};
    }
    return QWidget::eventFilter(watched, event);
}

void CanvasView::showDrawingChange()
{
    const ElementLayer::Setting setting = layerSetting();
    const ElementLayer::Setting& drawn = m_layer.setting();
    if (!isVisible() || !m_layer.isValid() || m_zoomPreview || drawn.size != setting.size
        || drawn.devicePixelRatio != setting.devicePixelRatio) {
        invalidate();
        return;
    }
    m_layer.update(m_appState.images(), setting);
    invalidate(viewRegion(m_layer.lastDrawnRegion()) + m_overlayShown + overlayRect());
}

QRegion CanvasView::viewRegion(const QRegion& device) const
{
    const double ratio = m_layer.setting().devicePixelRatio;
    if (ratio == 1)
        return device;
    QRegion view;
    for (const QRect& r : device)
        view += QRectF(QPointF(r.topLeft()) / ratio, QSizeF(r.size()) / ratio).toAlignedRect();
    return view;
}

std::optional<QRectF> CanvasView::rubberBand() const
{
    if (m_gesture != Gesture::tool)
        return std::nullopt;
    if (const auto* selection = dynamic_cast<const SelectionTool*>(m_toolManager->currentTool()))
        if (const auto* band = std::get_if<SelectionTool::RubberBand>(&selection->mode()))
            return QRectF(band->origin, m_lastToolPoint).normalized();
    return std::nullopt;
}

QRect CanvasView::rubberBandRect() const
{
    const std::optional<QRectF> band = rubberBand();
    if (!band)
        return {};
    // The antialiased outline reaches a pixel beyond.
    return QRectF(worldToScreen(band->topLeft()), worldToScreen(band->bottomRight()))
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

QRect CanvasView::overlayRect() const
{
    const std::optional<QRectF> area = SelectionOverlay::area(m_scene, m_appState);
    if (!area)
        return {};
    // Only what shows is painted again: cut to the view first, so that a
    // selection reaching far out stays within integer pixels. Antialiasing
    // reaches a pixel beyond.
    const QRectF shown = QRectF(worldToScreen(area->topLeft()), worldToScreen(area->bottomRight()))
        & QRectF(rect()).adjusted(-2, -2, 2, 2);
    if (shown.isEmpty())
        return {};
    return shown.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void CanvasView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const ElementLayer::Setting setting = layerSetting();
    const qreal ratio = devicePixelRatioF();
    // Taken before anything changes the painter's transform.
    std::optional<PaintedPixels> pixels = PaintedPixels::of(painter, event->region(), ratio);
    // A paint into something else (a grab) leaves the window's pixels and
    // what is known of them as they are.
    const bool toWindow = PaintedPixels::paintsWindow(painter, *this);
    const QPoint moved = toWindow ? std::exchange(m_unpaintedMove, QPoint()) : QPoint();
    // What the overlay and the rubber band draw, worked out once for the
    // whole paint.
    const QRect overlay = overlayRect();
    const QRect band = rubberBandRect();
    const QRegion overlaid = QRegion(overlay) + band;
    const QRegion overdrawn = toWindow ? overdrawnArea(overlaid) : QRegion();
    QList<Shadow> shadowsElsewhere;
    if (!toWindow)
        std::copy_if(m_shadows.begin(), m_shadows.end(), std::back_inserter(shadowsElsewhere),
                     [](const Shadow& shadow) { return !shadow.windowOnly; });
    const QList<Shadow>& shadows = toWindow ? m_shadows : shadowsElsewhere;
    // The pans since the last paint: the kept pixels move where the view
    // took them, except onto what something else paints over now; the
    // paint below fills the rest of what it was asked for.
    const QRegion movedPixels = moved.isNull() ? QRegion() : (m_keptPixels.translated(moved) & rect()) - overdrawn;
    // What the overlay draws lies over the shadows, which are laid after it.
    QRegion shadowsLeft = event->region();
    const bool preview = m_zoomPreview && m_layer.isValid() && m_layer.setting().size == setting.size
        && m_layer.setting().devicePixelRatio == setting.devicePixelRatio;
    if (preview) {
        paintScaledLayer(painter);
    } else {
        m_layer.update(m_appState.images(), setting);
        const QImage& kept = m_layer.storage();
        if (kept.isNull()) {
            painter.fillRect(rect(), setting.background);
        } else if (pixels && kept.devicePixelRatio() == ratio && pixels->copies(kept, setting.background.alpha() == 255)) {
            // One pass on every core moves the kept pixels, copies the rest
            // of the areas asked for, device pixel for device pixel, from
            // where the layer keeps each tile of them, and lays the shadows
            // over those where the overlay does not draw.
            const QList<PaintedPixels::Layer> layers = shadowLayers(shadows, ratio, overlaid);
            if (layers.size() == shadows.size())
                shadowsLeft &= overlaid;
            pixels->paint(movedPixels, moved,
                [&](PaintedPixels& into, const QRect& device) {
                    for (const ElementLayer::Tile& tile : m_layer.tiles(device))
                        into.copy(kept, tile.view.translated(tile.offset), tile.view.topLeft());
                },
                layers);
        } else {
            // The same through the painter. At a ratio that is not whole the
            // areas' edges fall between device pixels: they are taken
            // outwards, and the clip keeps the rest.
            const double keptRatio = kept.devicePixelRatio();
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setTransform(QTransform::fromScale(1 / keptRatio, 1 / keptRatio));
            {
                const OneRectClip clip(painter, keptRatio);
                for (const QRect& r : event->region()) {
                    const QRect device
                        = QRectF(QPointF(r.topLeft()) * keptRatio, QSizeF(r.size()) * keptRatio).toAlignedRect();
                    for (const ElementLayer::Tile& tile : m_layer.tiles(device)) {
                        // Qt hands a copy of many rows to its thread pool; for
                        // the thin strips of a pan step the hand-over costs more
                        // than the copy, so those go in runs of fewer rows.
                        const bool thin = qint64(tile.view.width()) * tile.view.height() < kThreadedCopyPixels;
                        const int run = thin ? kRowsCopiedAlone : tile.view.height();
                        for (int top = tile.view.top(); top <= tile.view.bottom(); top += run) {
                            const QRect rows = tile.view & QRect(tile.view.left(), top, tile.view.width(), run);
                            clip.cutTo(rows & device);
                            painter.drawImage(QRectF(rows), kept, QRectF(rows.translated(tile.offset)));
                        }
                    }
                }
            }
            painter.restore();
        }
    }

    const ViewTransform view = transform();
    painter.scale(view.zoom, view.zoom);
    painter.translate(view.scroll);
    SelectionOverlay::draw(painter, m_scene, m_appState);
    m_overlayShown = overlay;
    if (const std::optional<QRectF> banded = rubberBand())
        SelectionOverlay::drawRubberBand(painter, *banded, view.zoom);
    m_bandShown = band;
    paintShadows(painter, shadows, shadowsLeft, pixels);
    // A pan asked for all that shows, so nothing older than this paint is
    // left; a scaled preview keeps nothing.
    if (!toWindow)
        return;
    if (preview)
        m_keptPixels = {};
    else if (moved.isNull())
        m_keptPixels = (m_keptPixels + event->region()) - overdrawn;
    else
        m_keptPixels = event->region() - overdrawn;
}

void CanvasView::setShadows(QList<Shadow> shadows)
{
    // Only where a shadow changed is painted again: the title bar's items
    // change with every press on them, the cards' shadows seldom.
    const auto same = [](const Shadow& a, const Shadow& b) {
        return a.at == b.at && a.area == b.area && a.picture.cacheKey() == b.picture.cacheKey()
            && a.windowOnly == b.windowOnly;
    };
    QRegion changed;
    for (qsizetype i = 0; i < std::max(m_shadows.size(), shadows.size()); ++i) {
        const bool before = i < m_shadows.size();
        const bool after = i < shadows.size();
        if (before && after && same(m_shadows[i], shadows[i]))
            continue;
        if (before)
            changed += m_shadows[i].area;
        if (after)
            changed += shadows[i].area;
    }
    m_shadows = std::move(shadows);
    // Kept rather than joined at each pan step: the shadows change only here.
    m_shadowArea = QRegion();
    for (const Shadow& shadow : m_shadows)
        m_shadowArea += shadow.area;
    invalidate(changed);
}

void CanvasView::paintShadows(QPainter& painter, const QList<Shadow>& shadows, const QRegion& region,
                              std::optional<PaintedPixels>& pixels) const
{
    // Plain copies of the rectangles asked for within each shadow's area: a
    // clip would send the whole picture through the slower general path.
    painter.resetTransform();
    const OneRectClip clip(painter, devicePixelRatioF());
    for (const Shadow& shadow : shadows) {
        const qreal ratio = shadow.picture.devicePixelRatio();
        if (pixels && laysDirectly(shadow, devicePixelRatioF())) {
            const QPoint at = shadow.at * int(ratio);
            for (const QRect& device : pixels->within(shadow.area & region))
                pixels->layOver(shadow.picture, device.translated(-at), device.topLeft());
            continue;
        }
        for (const QRect& rect : region & shadow.area) {
            clip.cutTo(rect);
            painter.drawImage(rect, shadow.picture,
                              QRectF(QPointF(rect.topLeft() - shadow.at) * ratio, QSizeF(rect.size()) * ratio));
        }
    }
}

bool CanvasView::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        watchCovers();
    if (changesPlacement(event->type()))
        m_keptPixels = {};
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomGesture(1 + gesture->value(), gesture->position());
            return true;
        }
        if (gesture->gestureType() == Qt::EndNativeGesture && m_zoomSettle.isActive()) {
            // The fingers left: draw afresh now rather than after the pause.
            m_zoomSettle.stop();
            m_zoomPreview = false;
            invalidate();
            return true;
        }
    }
    return QWidget::event(event);
}

void CanvasView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const WheelDelta delta = WheelDelta::of(*event);
    if (event->modifiers() & Qt::ControlModifier) {
        zoomGesture(delta.zoomFactor(), event->position());
        return;
    }
    panBy(delta.scrollDistance());
}

void CanvasView::refreshCursor()
{
    setCursor(CanvasCursors::forTool(m_appState.activeTool()));
}

void CanvasView::pointerMoved(QPointF view)
{
    setCursor(CanvasCursors::forPointer(screenToWorld(view), m_scene, m_appState, devicePixelRatioF()));
}

// Pointer input --------------------------------------------------------------

void CanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    press(event, 1);
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    press(event, 2);
}

void CanvasView::press(QMouseEvent* event, int clickCount)
{
    const QPointF p = event->position();
    const QPointF w = screenToWorld(p);
    // A gesture whose release never arrived (the window lost the pointer)
    // ends before the next one begins.
    if (m_gesture != Gesture::none)
        endGesture(w);
    m_appState.setShiftPressed(event->modifiers() & Qt::ShiftModifier);

    if (m_appState.isEditingText()) {
        finishTextEditing();
        return;
    }
    if (clickCount == 2 && m_appState.activeTool() == ToolType::select) {
        if (const std::optional<KorvelElement> text = CanvasEdits::editableTextAt(w, m_scene)) {
            m_appState.setIsEditingText(true);
            m_appState.setEditingElementId(text->id);
            startTextEditing(text->id);
            return;
        }
    }

    setFocus(Qt::MouseFocusReason);
    m_dragStart = p;
    if (m_appState.activeTool() == ToolType::hand || (event->modifiers() & Qt::AltModifier)) {
        m_gesture = Gesture::pan;
        return;
    }
    switch (m_appState.activeTool()) {
    case ToolType::image:
        // The open panel runs an event loop of its own: it comes up once this
        // press has been handled, so no release or click is handled inside it.
        if (!m_choosingImage) {
            m_choosingImage = true;
            QMetaObject::invokeMethod(this, [this, w] { insertImage(w); }, Qt::QueuedConnection);
        }
        return;
    case ToolType::eraser:
        m_gesture = Gesture::erase;
        CanvasEdits::eraseAt(w, m_scene, m_appState);
        return;
    case ToolType::lock:
        CanvasEdits::lockAt(w, m_scene, m_appState, m_history);
        invalidate();
        return;
    default:
        break;
    }

    m_gesture = Gesture::tool;
    m_layer.beginGesture();
    m_lastToolPoint = w;
    m_toolManager->updateTool(m_appState);
    if (DrawingTool* tool = m_toolManager->currentTool())
        tool->mouseDown(w, m_scene, m_appState);
    if (m_appState.isEditingText() && m_appState.editingElementId()) {
        // The text tool placed a text: its editing records the new element,
        // so this press ends here and its release records nothing.
        m_gesture = Gesture::none;
        m_layer.endGesture();
        startTextEditing(*m_appState.editingElementId());
    }
    invalidate();
}

void CanvasView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    if (m_gesture == Gesture::none) {
        if (!(event->buttons() & Qt::LeftButton))
            pointerMoved(p);
        return;
    }
    m_appState.setShiftPressed(event->modifiers() & Qt::ShiftModifier);
    const QPointF w = screenToWorld(p);
    switch (m_gesture) {
    case Gesture::pan:
        panBy(p - m_dragStart);
        m_dragStart = p;
        break;
    case Gesture::erase:
        CanvasEdits::eraseAt(w, m_scene, m_appState);
        invalidate();
        break;
    case Gesture::tool:
        m_lastToolPoint = w;
        if (DrawingTool* tool = m_toolManager->currentTool())
            tool->mouseDragged(w, m_scene, m_appState);
        // What the tool changed in the drawing and the selection shows
        // through their notices; the rubber band is the canvas's own.
        invalidate(QRegion(m_bandShown) + rubberBandRect());
        break;
    case Gesture::none:
        break;
    }
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_gesture == Gesture::none)
        return;
    m_appState.setShiftPressed(event->modifiers() & Qt::ShiftModifier);
    endGesture(screenToWorld(event->position()));
}

void CanvasView::endGesture(QPointF world)
{
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::none;
    m_layer.endGesture();
    if (gesture == Gesture::pan)
        return;
    if (gesture == Gesture::tool)
        if (DrawingTool* tool = m_toolManager->currentTool())
            tool->mouseUp(world, m_scene, m_appState);
    m_appState.recordUndoStep(m_scene, m_history);
    invalidate();
}

// Images --------------------------------------------------------------------

void CanvasView::insertImage(QPointF world)
{
    const auto finish = [this] {
        m_choosingImage = false;
        m_appState.setActiveTool(ToolType::select);
        refreshCursor();
        invalidate();
    };
    const std::optional<QString> path = m_fileDialogs ? m_fileDialogs->askOpenFile(FileDialogRequest::openImage()) : std::nullopt;
    if (!path) {
        finish();
        return;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        finish();
        return;
    }
    const QByteArray bytes = file.readAll();
    const std::optional<QString> fileId
        = m_appState.images().addImage(bytes, ImageStore::mimeType(QFileInfo(*path).suffix()));
    if (!fileId) {
        finish();
        return;
    }
    CanvasEdits::placeImage(*fileId, world, m_scene, m_appState, m_history);
    finish();
}

// Keys ----------------------------------------------------------------------

void CanvasView::keyPressEvent(QKeyEvent* event)
{
    m_appState.setShiftPressed(event->modifiers() & Qt::ShiftModifier);
    if (m_appState.isEditingText())
        return;
    if (!handleKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    refreshCursor();
    invalidate();
}

void CanvasView::keyReleaseEvent(QKeyEvent* event)
{
    m_appState.setShiftPressed(event->modifiers() & Qt::ShiftModifier);
    QWidget::keyReleaseEvent(event);
}

bool CanvasView::handleKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool command = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const int key = event->key();
    // Letters as typed without other modifiers: Shift makes them capitals.
    const auto letter = [&](char lower) { return key == Qt::Key_A + (lower - 'a') && !shift; };

    if (letter('d') && command) {
        m_appState.duplicateSelected(m_scene, m_history);
        return true;
    }
    if (letter('c') && command) {
        m_appState.copySelected(m_scene);
        return true;
    }
    if (letter('v') && command) {
        m_appState.pasteFromClipboard(m_scene, m_history);
        return true;
    }
    if (key == Qt::Key_L && command && shift) {
        m_appState.unlockAll(m_scene, m_history);
        return true;
    }
    static const ToolType digitTools[] = {ToolType::eraser, ToolType::select, ToolType::rectangle, ToolType::diamond,
        ToolType::ellipse, ToolType::arrow, ToolType::line, ToolType::freedraw, ToolType::text, ToolType::image};
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        m_appState.setActiveTool(digitTools[key - Qt::Key_0]);
        return true;
    }
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        CanvasEdits::deleteSelection(m_scene, m_appState, m_history);
        return true;
    case Qt::Key_Escape:
        m_appState.clearSelection();
        m_appState.setActiveTool(ToolType::select);
        return true;
    default:
        return false;
    }
}

// In-place text editing -------------------------------------------------------

InPlaceTextEditor* CanvasView::textView() const
{
    return m_textView;
}

void CanvasView::startTextEditing(const QString& elementId)
{
    if (m_textView)
        return;
    const qsizetype index = m_scene.indexOf(elementId);
    if (index < 0 || !m_scene.elements()[index].textData) {
        // Nothing to edit: the flags the opener set must not outlive this,
        // or every press would only try to end an edit that never began.
        m_appState.setIsEditingText(false);
        m_appState.setEditingElementId(std::nullopt);
        return;
    }
    const KorvelElement element = m_scene.elements()[index];
    const TextElementData& data = *element.textData;
    const double z = m_appState.zoom();
    const QPointF origin = worldToScreen({element.x, element.y});
    const double fontSize = data.fontSize * z;
    const QFont font = ElementFonts::font(data.fontFamily, std::max(1, int(std::lround(fontSize))));
    const double width = std::max(element.width * z, 200.0);
    const double height = std::max(element.height * z, fontSize + 10);

    auto* editor = new InPlaceTextEditor(data.text == kPlaceholderText ? QString() : data.text, font,
        ElementRenderer::colorFromHex(element.strokeColor), int(std::ceil(height)), this);
    editor->setGeometry(QRectF(origin, QSizeF(width, height)).toAlignedRect());
    connect(editor, &InPlaceTextEditor::commitRequested, this, &CanvasView::finishTextEditing);
    connect(editor, &InPlaceTextEditor::cancelRequested, this, &CanvasView::cancelTextEditing);
    m_textView = editor;
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    invalidate();
}

void CanvasView::cancelTextEditing()
{
    if (m_textView)
        m_textView->clear();
    finishTextEditing();
}

void CanvasView::finishTextEditing()
{
    if (!m_textView) {
        m_appState.setIsEditingText(false);
        m_appState.setEditingElementId(std::nullopt);
        invalidate();
        return;
    }
    const QString text = m_textView->toPlainText().trimmed();
    const std::optional<QString> id = m_appState.editingElementId();
    // The editor may be the sender of this very call: it goes once control
    // has left it.
    InPlaceTextEditor* editor = m_textView;
    m_textView = nullptr;
    editor->disconnect(this);
    editor->hide();
    editor->deleteLater();
    m_appState.setIsEditingText(false);
    m_appState.setEditingElementId(std::nullopt);

    if (id)
        CanvasEdits::commitText(*id, text, m_scene, m_appState);
    m_appState.setActiveTool(ToolType::select);
    m_appState.recordUndoStep(m_scene, m_history);
    setFocus(Qt::OtherFocusReason);
    invalidate();
}

} // namespace korvel
