#include "ui/MinimapView.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "ui/BoxRaster.h"
#include "ui/Color.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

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
    connect(&m_scene, &Scene::elementsChanged, this, &MinimapView::sceneChanged);
    for (auto signal : {&AppState::zoomChanged, &AppState::scrollXChanged, &AppState::scrollYChanged})
        connect(&m_appState, signal, this, qOverload<>(&QWidget::update));
    sceneChanged();
}

void MinimapView::sceneChanged()
{
    m_storedBoxes = MinimapGeometry::storedBoxes(m_scene.elements());
    m_extent = MinimapGeometry::elementExtent(m_storedBoxes);
    m_boxesStale = true;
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

void MinimapView::paintBoxes(const QRectF& bounds, double scale)
{
    // The picture covers the elements only; the view's margin stays outside.
    const QRectF world(m_extent->min, m_extent->max);
    const QRectF area = QRectF((world.normalized().topLeft() - bounds.topLeft()) * scale,
                               world.normalized().size() * scale).adjusted(-2, -2, 2, 2);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (area.size() * ratio).toSize().expandedTo({1, 1});
    m_boxesOrigin = bounds.topLeft() + area.topLeft() / scale;
    m_boxesScale = scale;

    BoxRaster raster(pixels);
    for (const QRectF& stored : std::as_const(m_storedBoxes)) {
        const QRectF box = MinimapGeometry::elementBox(stored, bounds, scale).translated(-area.topLeft());
        raster.add(QRectF(box.topLeft() * ratio, box.size() * ratio));
    }
    QColor fill = Color::themeAccent().current();
    fill.setAlphaF(0.5);
    m_boxes = raster.image(fill);
    m_boxes.setDevicePixelRatio(ratio);
    m_boxesStale = false;
}

void MinimapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCorner, kCorner);
    painter.fillPath(shape, Color::themeCanvas().current());

    const std::optional<QRectF> b = bounds();
    const std::optional<double> s = MinimapGeometry::scale(size(), b);
    if (b && s) {
        painter.save();
        painter.setClipPath(shape);
        const double drift = *s / m_boxesScale;
        if (m_boxesStale || !(drift <= kScaleTolerance && drift >= 1 / kScaleTolerance))
            paintBoxes(*b, *s);
        // The kept picture, moved and scaled to the current bounds.
        const QPointF at = (m_boxesOrigin - b->topLeft()) * *s;
        const double shownScale = *s / m_boxesScale;
        const QSizeF shown = QSizeF(m_boxes.size()) / m_boxes.devicePixelRatio() * shownScale;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, shownScale != 1);
        painter.drawImage(QRectF(at, shown), m_boxes);

        const QRectF view = MinimapGeometry::viewportBox(m_appState.zoom(), m_appState.scrollOffset(), *b, *s);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Color::themeAccentDark().current(), 1.5));
        painter.drawRect(view);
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
