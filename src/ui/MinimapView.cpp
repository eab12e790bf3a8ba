#include "ui/MinimapView.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "ui/BoxRaster.h"
#include "ui/Color.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <utility>

namespace korvel {

namespace {

constexpr double kCorner = 10;
// The kept picture is repainted when the scale has drifted this far from the
// one it was painted at, so the smallest boxes stay close to their size.
constexpr double kScaleTolerance = 1.25;

} // namespace

MinimapView::MinimapView(Scene& scene, AppState& appState, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_appState(appState)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::ArrowCursor);
    connect(&m_scene, &Scene::elementsEdited, this, &MinimapView::elementsEdited);
    connect(&m_scene, &Scene::elementsChanged, this, &MinimapView::sceneChanged);
    for (auto signal : {&AppState::zoomChanged, &AppState::scrollXChanged, &AppState::scrollYChanged})
        connect(&m_appState, signal, this, qOverload<>(&QWidget::update));
    sceneChanged();
}

void MinimapView::elementsEdited(const QList<qsizetype>& indices)
{
    m_edited = indices;
}

void MinimapView::sceneChanged()
{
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
    if (inPlace && sameExtent && m_raster && !m_boxesStale) {
        for (const auto& [before, after] : std::as_const(moved)) {
            m_raster->remove(rasterBox(before));
            m_raster->add(rasterBox(after));
        }
        m_boxesColour = QColor();
    } else {
        m_boxesStale = true;
    }
    update();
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
    m_boxesColour = QColor();
    m_boxesStale = false;
}

void MinimapView::refreshBoxesImage()
{
    QColor fill = Color::themeAccent().current();
    fill.setAlphaF(0.5);
    if (fill == m_boxesColour)
        return;
    m_boxesColour = fill;
    m_boxes = m_raster->image(fill);
    m_boxes.setDevicePixelRatio(m_boxesRatio);
    ++m_boxesVersion;
}

void MinimapView::paintEvent(QPaintEvent*)
{
    const std::optional<QRectF> b = bounds();
    const std::optional<double> s = MinimapGeometry::scale(size(), b);
    std::optional<QRectF> view;
    if (b && s) {
        const double drift = *s / m_boxesScale;
        if (m_boxesStale || !(drift <= kScaleTolerance && drift >= 1 / kScaleTolerance))
            paintBoxes(*b, *s);
        refreshBoxesImage();
        view = MinimapGeometry::viewportBox(m_appState.zoom(), m_appState.scrollOffset(), *b, *s);
    }
    // A pan that keeps the bounds moves only the view's outline: it is drawn
    // over the kept picture, unless it comes near the rounded edge, where
    // the clip and the border must be painted over it.
    const bool viewApart = view && clearOfTheEdge(view->adjusted(-1, -1, 1, 1));
    const QColor viewColour = Color::themeAccentDark().current();
    const Look now{b && s ? m_boxesVersion : 0, b.value_or(QRectF()), viewApart ? std::nullopt : view,
                   Color::themeCanvas().current(), viewColour, Color::themeBorderLight().current()};
    const QPixmap& look = m_look.picture(now, size(), devicePixelRatioF(), [&](QPainter& painter) {
        paintLook(painter, b && s ? std::optional(std::pair(*b, *s)) : std::nullopt, now.view);
    });
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), look);
    if (viewApart) {
        painter.setRenderHint(QPainter::Antialiasing);
        paintView(painter, *view, viewColour);
    }
}

bool MinimapView::clearOfTheEdge(const QRectF& area) const
{
    const QRectF inside = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (!inside.contains(area))
        return false;
    for (const QPointF corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()}) {
        const QRectF square = QRectF(corner - QPointF(kCorner, kCorner), QSizeF(2 * kCorner, 2 * kCorner));
        if (square.intersects(area))
            return false;
    }
    return true;
}

void MinimapView::paintView(QPainter& painter, const QRectF& view, const QColor& colour)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1.5));
    painter.drawRect(view);
}

void MinimapView::paintLook(QPainter& painter, const std::optional<std::pair<QRectF, double>>& boundsAndScale,
                            const std::optional<QRectF>& view)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCorner, kCorner);
    painter.fillPath(shape, Color::themeCanvas().current());

    if (boundsAndScale) {
        const auto& [bounds, scale] = *boundsAndScale;
        painter.save();
        painter.setClipPath(shape);
        // The kept picture, moved and scaled to the current bounds.
        const QPointF at = (m_boxesOrigin - bounds.topLeft()) * scale;
        const double shownScale = scale / m_boxesScale;
        const QSizeF shown = QSizeF(m_boxes.size()) / m_boxes.devicePixelRatio() * shownScale;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, shownScale != 1);
        painter.drawImage(QRectF(at, shown), m_boxes);
        if (view)
            paintView(painter, *view, Color::themeAccentDark().current());
        painter.restore();
    }
    painter.setPen(QPen(Color::themeBorderLight().current(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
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
