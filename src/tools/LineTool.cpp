/*
 * Turns a press, drag and release into a two-point line or arrow in the scene. The press adds an
 * element with one point and remembers its id and the shape under the pointer, the drag looks the
 * element up by that id and moves its second point, and the release either removes it or completes
 * its bindings, selects it and switches to the select tool. A set m_elementId marks a line in
 * progress; without it, drags and releases do nothing.
 */
#include "tools/LineTool.h"

#include "document/KorvelElement.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "tools/ArrowBinding.h"
#include "tools/FiniteGeometry.h"

#include <cmath>

namespace korvel {

namespace {

ElementBinding newBinding(const QString& elementId)
{
    return ElementBinding{elementId, 0, ArrowBinding::defaultGap};
}

// Rounds the direction to the nearest snap step and keeps the length. For (10, 4) the angle is
// about 21.8 degrees, or 1.45 steps, so it becomes 15 degrees and the result is about (10.4, 2.8).
QPointF snappedDirection(QPointF d)
{
    const double step = LineTool::snapAngle;
    const double angle = std::round(std::atan2(d.y(), d.x()) / step) * step;
    const double length = std::hypot(d.x(), d.y());
    return QPointF(length * std::cos(angle), length * std::sin(angle));
}

} // namespace

LineTool::LineTool(bool isArrow)
    : m_isArrow(isArrow)
{
}

void LineTool::mouseDown(QPointF at, Scene& scene, AppState& appState)
{
    const qsizetype target = ArrowBinding::targetAt(at, scene);
    m_startBindingId.reset();
    if (target >= 0)
        m_startBindingId = scene.elements()[target].id;

    KorvelElement line = KorvelElement::make(m_isArrow ? ElementType::arrow : ElementType::line, at.x(), at.y(), 0, 0);
    line.strokeColor = appState.strokeColor();
    line.strokeWidth = appState.strokeWidth();
    line.strokeStyle = appState.strokeStyle();
    line.opacity = appState.opacity() / 100;
    const std::optional<Arrowhead> endHead = m_isArrow ? std::optional(Arrowhead::triangle) : std::nullopt;
    line.linearData = LinearElementData{{ElementPoint{0, 0}}, std::nullopt, endHead};
    line.endArrowhead = endHead;
    if (m_startBindingId)
        line.startBinding = newBinding(*m_startBindingId);
    m_elementId = line.id;
    scene.addElement(line);
}

void LineTool::mouseDragged(QPointF to, Scene& scene, AppState& appState)
{
    if (!m_elementId)
        return;
    const qsizetype i = scene.indexOf(*m_elementId);
    if (i < 0)
        return;
    const KorvelElement& line = scene.elements()[i];
    // Points are stored relative to the element's x and y, which stay at the press, so the pointer
    // is made relative too.
    QPointF d = to - QPointF(line.x, line.y);
    if (appState.shiftPressed())
        d = snappedDirection(d);
    if (!isFinitePoint(d))
        return;
    scene.mutateElement(i, [&](KorvelElement& e) {
        if (e.linearData) {
            QList<ElementPoint>& points = e.linearData->points;
            // The first drag appends the second point and later ones overwrite it, so dragging
            // never adds a third.
            if (points.size() > 1)
                points[1] = ElementPoint{d.x(), d.y()};
            else
                points.append(ElementPoint{d.x(), d.y()});
        }
        e.width = std::abs(d.x());
        e.height = std::abs(d.y());
    });
}

void LineTool::mouseUp(QPointF at, Scene& scene, AppState& appState)
{
    if (!m_elementId)
        return;
    const QString id = *m_elementId;
    const std::optional<QString> startId = m_startBindingId;
    m_elementId.reset();
    m_startBindingId.reset();

    const qsizetype i = scene.indexOf(id);
    if (i >= 0) {
        const KorvelElement& line = scene.elements()[i];
        if (line.width < minimumSide && line.height < minimumSide) {
            scene.mutateElements([&](QList<KorvelElement>& list) { list.removeAt(i); });
            return;
        }
        const qsizetype target = ArrowBinding::targetAt(at, scene, id);
        std::optional<QString> endId;
        // A line that ends on the shape it started on binds only its start.
        if (target >= 0 && scene.elements()[target].id != startId)
            endId = scene.elements()[target].id;
        if (endId)
            scene.mutateElement(i, [&](KorvelElement& e) { e.endBinding = newBinding(*endId); });
        // The shapes learn of the line only now, so a line removed above leaves no entry behind on
        // its start shape.
        if (startId)
            ArrowBinding::addBoundElement(id, *startId, scene);
        if (endId)
            ArrowBinding::addBoundElement(id, *endId, scene);
        if (scene.elements()[i].startBinding || scene.elements()[i].endBinding)
            scene.mutateElement(i, [&](KorvelElement& e) { ArrowBinding::reroute(e, scene); });
    }
    appState.setSelectedElementIds({id});
    appState.setActiveTool(ToolType::select);
}

} // namespace korvel
