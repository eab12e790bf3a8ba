/*
 * Draws a box-shaped element between the press and the pointer. The press adds an empty shape with
 * the current style and keeps its id and the start point, drags refit its box, and the release
 * removes it if it stayed tiny or else selects it and switches to the select tool.
 */
#include "tools/ShapeTool.h"

#include "document/KorvelElement.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "tools/FiniteGeometry.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// With Shift the far corner lies on the diagonal: both sides take the longer
// of the two, each keeping the direction the pointer moved in.
QPointF squareCorner(QPointF start, QPointF pointer)
{
    // From (0, 0) to (-30, 10) the longer side is 30, so the corner becomes (-30, 30). A zero
    // difference counts as positive.
    const QPointF d = pointer - start;
    const double side = std::max(std::abs(d.x()), std::abs(d.y()));
    return start + QPointF(d.x() < 0 ? -side : side, d.y() < 0 ? -side : side);
}

} // namespace

ShapeTool::ShapeTool(ElementType elementType)
    : m_elementType(elementType)
{
}

void ShapeTool::mouseDown(QPointF at, Scene& scene, AppState& appState)
{
    m_startPoint = at;
    KorvelElement shape = KorvelElement::make(m_elementType, at.x(), at.y(), 0, 0);
    shape.strokeColor = appState.strokeColor();
    shape.backgroundColor = appState.backgroundColor();
    shape.fillStyle = appState.fillStyle();
    shape.strokeWidth = appState.strokeWidth();
    shape.strokeStyle = appState.strokeStyle();
    shape.roughness = appState.roughness();
    shape.roundness = 0;
    shape.opacity = appState.opacity() / 100;
    m_elementId = shape.id;
    scene.addElement(shape);
}

void ShapeTool::mouseDragged(QPointF to, Scene& scene, AppState& appState)
{
    if (!m_elementId)
        return;
    const qsizetype i = scene.indexOf(*m_elementId);
    if (i < 0)
        return;
    // The fixed corner comes from m_startPoint, because the element's own x and y move once the
    // pointer goes left of or above it.
    const QPointF s = m_startPoint;
    const QPointF q = appState.shiftPressed() ? squareCorner(s, to) : to;
    const double x = std::min(q.x(), s.x());
    const double y = std::min(q.y(), s.y());
    const double width = std::abs(q.x() - s.x());
    const double height = std::abs(q.y() - s.y());
    if (!allFinite({x, y, width, height}))
        return;
    scene.mutateElement(i, [&](KorvelElement& e) {
        e.x = x;
        e.y = y;
        e.width = width;
        e.height = height;
    });
}

void ShapeTool::mouseUp(QPointF, Scene& scene, AppState& appState)
{
    if (!m_elementId)
        return;
    const QString id = *m_elementId;
    // Cleared before either exit, so a later drag cannot change a finished shape.
    m_elementId.reset();
    const qsizetype i = scene.indexOf(id);
    if (i >= 0) {
        const KorvelElement& shape = scene.elements()[i];
        // Both sides must be too short, so a long thin shape is kept. After a removal the tool
        // stays active.
        if (shape.width < minimumSide && shape.height < minimumSide) {
            scene.mutateElements([&](QList<KorvelElement>& list) { list.removeAt(i); });
            return;
        }
    }
    appState.setSelectedElementIds({id});
    appState.setActiveTool(ToolType::select);
}

} // namespace korvel
