#include "ui/MinimapView.h"

#include "canvas/PaintedPixels.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "ui/BoxRaster.h"
#include "ui/Color.h"
#include "ui/MinimapCompositor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <utility>

namespace korvel {

namespace {

constexpr double kCorner = 10;
// The kept picture is repainted when the scale has drifted this far from the
// one it was painted at, so the smallest boxes stay close to their size.
constexpr double kScaleTolerance = 1.25;
// The rows of a band composed ahead: a few microseconds' work.
constexpr int kAheadBandRows = 12;
// Each box lies over the others at half opacity.
constexpr double kBoxOpacity = 0.5;

// The minimap's rounded outline in a widget of `size`.
QPainterPath roundedShape(QSize size)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), kCorner, kCorner);
    return shape;
}

// The device pixels that cover `logical` at `ratio`.
QRect devicePixels(const QRect& logical, qreal ratio)
{
    return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio).toAlignedRect();
}

// QRectF's own comparison is fuzzy.
bool same(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// Whether two compositions lay the same pixels.
bool sameLook(const MinimapCompositor::Layers& a, const MinimapCompositor::Layers& b)
{
    return a.background.cacheKey() == b.background.cacheKey() && a.shape.cacheKey() == b.shape.cacheKey()
        && a.border.cacheKey() == b.border.cacheKey() && a.inside == b.inside;
}

bool sameLook(const std::optional<MinimapCompositor::Boxes>& a, const std::optional<MinimapCompositor::Boxes>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->opacity.cacheKey() == b->opacity.cacheKey() && same(a->place, b->place) && a->smooth == b->smooth
        && a->colour == b->colour;
}

bool sameLook(const std::optional<MinimapCompositor::Outline>& a,
              const std::optional<MinimapCompositor::Outline>& b)
{
    if (!a || !b)
        return !a && !b;
    return same(a->rect, b->rect) && a->width == b->width && a->colour == b->colour;
}

} // namespace

MinimapView::MinimapView(Scene& scene, AppState& appState, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_appState(appState)
{
    // It paints every pixel of its own, the card's colour in its corners
    // too, and its panel leaves them to it. It is not marked opaque all the
    // same: Qt paints an opaque widget that nothing overlaps before the rest
    // of the window, and the minimap's pixels of a pan step are best
    // composed while the canvas is painted first, by a thread its bands
    // leave idle.
    setCursor(Qt::ArrowCursor);
    connect(&m_scene, &Scene::elementsEdited, this, &MinimapView::elementsEdited);
    connect(&m_scene, &Scene::elementsChanged, this, &MinimapView::sceneChanged);
    for (auto signal : {&AppState::zoomChanged, &AppState::scrollXChanged, &AppState::scrollYChanged})
        connect(&m_appState, signal, this, &MinimapView::viewChanged);
    sceneChanged();
}

void MinimapView::elementsEdited(const QList<qsizetype>& indices)
{
    m_edited = indices;
}

void MinimapView::sceneChanged()
{
    // The kept boxes may change below.
    settle();
    const std::optional<QList<qsizetype>> edited = std::exchange(m_edited, std::nullopt);
    const QList<KorvelElement>& elements = m_scene.elements();
    // Boxes of elements edited in place change where they are stored; a
    // deletion or anything else rebuilds them all.
    QList<QPair<QRectF, QRectF>> moved;
    bool inPlace = edited && qsizetype(m_boxIndex.size()) == elements.size();
    for (qsizetype i = 0; inPlace && i < edited->size(); ++i) {
        const qsizetype index = edited->at(i);
        const KorvelElement& e = elements[index];
        const qsizetype box = m_boxIndex[size_t(index)];
        if ((box < 0) != e.isDeleted) {
            inPlace = false;
            break;
        }
        if (box >= 0) {
            const QRectF now = MinimapGeometry::storedBox(e);
            moved.append({m_storedBoxes[box], now});
            m_storedBoxes[box] = now;
        }
    }
    if (!inPlace) {
        m_storedBoxes = MinimapGeometry::storedBoxes(elements);
        m_boxIndex.assign(size_t(elements.size()), -1);
        for (qsizetype i = 0, box = 0; i < elements.size(); ++i)
            if (!elements[i].isDeleted)
                m_boxIndex[size_t(i)] = box++;
    }
    const std::optional<MinimapGeometry::Extent> extent = MinimapGeometry::elementExtent(m_storedBoxes);
    const bool sameExtent = extent && m_extent && extent->min == m_extent->min && extent->max == m_extent->max;
    m_extent = extent;
    if (!(inPlace && sameExtent && m_raster && !m_boxesStale)) {
        m_boxesStale = true;
        update();
        return;
    }
    for (const auto& [before, after] : std::as_const(moved)) {
        m_raster->remove(rasterBox(before));
        m_raster->add(rasterBox(after));
    }
    const std::optional<QRectF> b = bounds();
    const std::optional<double> s = MinimapGeometry::scale(size(), b);
    if (!b || !s) {
        update();
        return;
    }
    // The same extent keeps the bounds: only the pixels of the moved boxes
    // change, and smoothing may carry them a pixel further.
    const QRect changed = m_raster->refresh(m_boxes, kBoxOpacity);
    if (changed.isEmpty())
        return;
    const QRectF place = boxesPlace(*b, *s);
    const double shownScale = *s / m_boxesScale;
    const QRectF shown(place.topLeft() + QPointF(changed.topLeft()) / m_boxesRatio * shownScale,
                       QSizeF(changed.size()) / m_boxesRatio * shownScale);
    update(shown.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void MinimapView::viewChanged()
{
    // A pan tells its two moves one after the other, the view already
    // where both took it.
    const std::array view{m_appState.zoom(), m_appState.scrollOffset().x(), m_appState.scrollOffset().y()};
    if (std::exchange(m_viewTold, view) == view)
        return;
    const std::optional<QRectF> b = bounds();
    const std::optional<double> s = MinimapGeometry::scale(size(), b);
    if (!b || !s || !m_boundsShown || !keepsBoxes(*s)) {
        update();
        if (isVisible())
            m_panned = rect();
        return;
    }
    QRegion changed
        = m_outlineShown + outline(MinimapGeometry::viewportBox(m_appState.zoom(), m_appState.scrollOffset(), *b, *s));
    // Bounds that move carry the kept picture to another place and scale:
    // its old and new places change, the margin around them shows the
    // background still.
    if (b != m_boundsShown)
        changed += QRegion(m_boxesShown.toAlignedRect().adjusted(-1, -1, 1, 1))
            + boxesPlace(*b, *s).toAlignedRect().adjusted(-1, -1, 1, 1);
    update(changed);
    if (isVisible())
        m_panned += changed;
}

bool MinimapView::keepsBoxes(double scale) const
{
    const double drift = scale / m_boxesScale;
    return !m_boxesStale && drift <= kScaleTolerance && drift >= 1 / kScaleTolerance;
}

QRegion MinimapView::outline(const QRectF& view)
{
    // The 1.5-point pen with its antialiased edge stays within two points
    // of the rectangle's lines.
    QRegion ring(view.toAlignedRect().adjusted(-2, -2, 2, 2));
    const QRectF inner = view.adjusted(3, 3, -3, -3);
    if (inner.isValid())
        ring -= inner.toAlignedRect().adjusted(1, 1, -1, -1);
    return ring;
}

std::optional<QRectF> MinimapView::bounds() const
{
    return MinimapGeometry::contentBounds(m_extent, m_appState.zoom(), m_appState.scrollOffset());
}

std::optional<double> MinimapView::scale() const
{
    return MinimapGeometry::scale(size(), bounds());
}

QRectF MinimapView::rasterBox(const QRectF& stored) const
{
    const QRectF box = MinimapGeometry::elementBox(stored, m_boxesBounds, m_boxesScale).translated(-m_boxesArea);
    return {box.topLeft() * m_boxesRatio, box.size() * m_boxesRatio};
}

void MinimapView::paintBoxes(const QRectF& bounds, double scale)
{
    // The picture covers the elements only; the view's margin stays outside.
    const QRectF world(m_extent->min, m_extent->max);
    const QRectF area = QRectF((world.normalized().topLeft() - bounds.topLeft()) * scale,
                               world.normalized().size() * scale).adjusted(-2, -2, 2, 2);
    m_boxesRatio = devicePixelRatioF();
    const QSize pixels = (area.size() * m_boxesRatio).toSize().expandedTo({1, 1});
    m_boxesBounds = bounds;
    m_boxesArea = area.topLeft();
    m_boxesOrigin = bounds.topLeft() + area.topLeft() / scale;
    m_boxesScale = scale;

    m_raster.emplace(pixels);
    for (const QRectF& stored : std::as_const(m_storedBoxes))
        m_raster->add(rasterBox(stored));
    m_boxes = m_raster->image(kBoxOpacity);
    m_boxes.setDevicePixelRatio(m_boxesRatio);
    m_boxesStale = false;
}

QRectF MinimapView::boxesPlace(const QRectF& bounds, double scale) const
{
    const QPointF at = (m_boxesOrigin - bounds.topLeft()) * scale;
    return {at, QSizeF(m_boxes.size()) / m_boxes.devicePixelRatio() * (scale / m_boxesScale)};
}

MinimapView::Composition MinimapView::composition()
{
    const std::optional<QRectF> b = bounds();
    const std::optional<double> s = MinimapGeometry::scale(size(), b);
    const qreal ratio = devicePixelRatioF();
    const QColor canvas = Color::themeCanvas().current();
    const QColor border = Color::themeBorderLight().current();
    const QColor card = Color::themeCard().current();
    Composition c{{m_background.picture({card, canvas}, size(), ratio,
                                        [&](QPainter& painter) {
                                            painter.fillRect(rect(), card);
                                            painter.setRenderHint(QPainter::Antialiasing);
                                            painter.fillPath(roundedShape(size()), canvas);
                                        }),
                   m_shape.picture(true, size(), ratio,
                                   [&](QPainter& painter) {
                                       painter.setRenderHint(QPainter::Antialiasing);
                                       painter.fillPath(roundedShape(size()), Qt::black);
                                   }),
                   m_border.picture(border, size(), ratio,
                                    [&](QPainter& painter) {
                                        painter.setRenderHint(QPainter::Antialiasing);
                                        painter.setPen(QPen(border, 1));
                                        painter.setBrush(Qt::NoBrush);
                                        painter.drawPath(roundedShape(size()));
                                    }),
                   canvas.rgba64().premultiplied().toArgb32()},
                  std::nullopt,
                  std::nullopt,
                  b && s ? b : std::nullopt,
                  {},
                  std::nullopt};
    if (b && s) {
        if (!keepsBoxes(*s))
            paintBoxes(*b, *s);
        c.boxesPlace = boxesPlace(*b, *s);
        c.boxes.emplace(MinimapCompositor::Boxes{
            m_boxes, {c.boxesPlace.topLeft() * ratio, c.boxesPlace.size() * ratio}, *s != m_boxesScale,
            Color::themeAccent().current()});
        c.view = MinimapGeometry::viewportBox(m_appState.zoom(), m_appState.scrollOffset(), *b, *s);
        c.outline = MinimapCompositor::Outline{{c.view->topLeft() * ratio, c.view->size() * ratio}, 1.5 * ratio,
                                               Color::themeAccentDark().current()};
    }
    return c;
}

QImage& MinimapView::frame()
{
    const qreal ratio = devicePixelRatioF();
    if (m_frame.size() != size() * ratio) {
        m_frame = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_frame.setDevicePixelRatio(ratio);
    }
    return m_frame;
}

bool MinimapView::event(QEvent* event)
{
    // The window's repaint starts with its update request.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        window()->installEventFilter(this);
    if (event->type() == QEvent::Hide)
        m_panned = {};
    return QWidget::event(event);
}

bool MinimapView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::UpdateRequest && !m_panned.isEmpty() && isVisible())
        composeAhead();
    return QWidget::eventFilter(watched, event);
}

void MinimapView::composeAhead()
{
    settle();
    const qreal ratio = devicePixelRatioF();
    QImage& pixels = frame();
    QRegion area;
    for (const QRect& r : std::as_const(m_panned))
        area += devicePixels(r, ratio);
    area &= pixels.rect();
    const Composition c = composition();
    // In bands of rows, so that a caller of a run that takes one waits
    // little longer than it would have anyway.
    auto compositor = std::make_shared<const MinimapCompositor>(c.layers, c.boxes, c.outline);
    const QRect rows = area.boundingRect();
    const int bands = std::max(1, rows.height() / kAheadBandRows);
    auto bandsLaid = std::make_unique<BandScheduler::Aside>(
        bands, [compositor, area, rows, bands, out = MinimapCompositor::rowsOf(pixels)](int band) {
            const int top = rows.top() + rows.height() * band / bands;
            const int bottom = rows.top() + rows.height() * (band + 1) / bands;
            compositor->lay(out, area & QRect(rows.left(), top, rows.width(), bottom - top));
        });
    m_ahead.emplace(Ahead{c, area, std::move(bandsLaid)});
}

void MinimapView::settle()
{
    m_ahead.reset();
}

void MinimapView::paintEvent(QPaintEvent* event)
{
    // What was composed ahead serves when it covers what is asked, for the
    // same look: the same pictures, boxes and outline.
    std::optional<Ahead> ahead = std::exchange(m_ahead, std::nullopt);
    if (ahead)
        ahead->bands->wait();
    m_panned = {};
    const Composition now = composition();
    const qreal ratio = devicePixelRatioF();
    // Only the rectangles asked for: a pan that keeps the bounds asks for
    // the thin rings of the outline's old and new places. Every pixel is
    // opaque, so nothing under them is read: they are laid straight into
    // the window's pixels when those can be reached, else into the
    // minimap's own picture that is copied, as Qt hands even a small blend
    // to its threads.
    QPainter painter(this);
    std::optional<PaintedPixels> direct = PaintedPixels::of(painter, event->region(), ratio);
    QRegion asked;
    if (direct) {
        asked = direct->area();
    } else {
        for (const QRect& r : event->region())
            asked += devicePixels(r, ratio);
    }
    const bool composed = ahead && (asked - ahead->area).isEmpty() && sameLook(ahead->composition.layers, now.layers)
        && sameLook(ahead->composition.boxes, now.boxes) && sameLook(ahead->composition.outline, now.outline);
    if (direct) {
        if (composed) {
            for (const QRect& r : asked)
                direct->copy(m_frame, r, r.topLeft());
        } else {
            MinimapCompositor::compose([&](int y) { return direct->row(y); }, asked, now.layers, now.boxes,
                                       now.outline);
        }
    } else {
        QImage& pixels = frame();
        if (!composed)
            MinimapCompositor::compose(MinimapCompositor::rowsOf(pixels), asked, now.layers, now.boxes, now.outline);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& area : event->region())
            painter.drawImage(QRectF(area), pixels, QRectF(devicePixels(area, ratio)));
    }
    m_boundsShown = now.bounds;
    m_boxesShown = now.boxesPlace;
    m_outlineShown = now.view ? outline(*now.view) : QRegion();
}

void MinimapView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void MinimapView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressed || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    m_pressed = false;
    const std::optional<QRectF> b = bounds();
    const std::optional<double> s = MinimapGeometry::scale(size(), b);
    if (!b || !s)
        return;
    m_appState.setScrollOffset(MinimapGeometry::scrollToCentre(event->position(), *b, *s, m_appState.zoom()));
}

} // namespace korvel
