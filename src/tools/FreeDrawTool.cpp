/*
 * Records a freehand stroke as an element that is in the scene from the press on and grows while
 * the pointer moves. The tool keeps the element's id and looks up its index on each call, so a
 * stroke that has been removed is simply ignored. Points are stored relative to the element's
 * position, and updateBounds() moves that position so that the box starts at the smallest
 * coordinates. On release the points are thinned by douglasPeucker(), the box is measured again
 * and the stroke is selected.
 */
#include "tools/FreeDrawTool.h"

#include "document/KorvelElement.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "tools/FiniteGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace korvel {

void FreeDrawTool::mouseDown(QPointF at, Scene& scene, AppState& appState)
{
    // Starts with no size and with the single point (0, 0), which is the press position itself. A
    // click without a drag keeps just that point.
    KorvelElement stroke = KorvelElement::make(ElementType::freedraw, at.x(), at.y(), 0, 0);
    stroke.strokeColor = appState.strokeColor();
    stroke.strokeWidth = appState.strokeWidth();
    stroke.opacity = appState.opacity() / 100;
    stroke.freeDrawData = FreeDrawData{{ElementPoint{0, 0}}, {}, true};
    m_elementId = stroke.id;
    m_lastPoint = at;
    scene.addElement(stroke);
}

void FreeDrawTool::mouseDragged(QPointF to, Scene& scene, AppState&)
{
    if (!m_elementId)
        return;
    const qsizetype i = scene.indexOf(*m_elementId);
    if (i < 0)
        return;
    // Slow movements add up until they have travelled far enough from the
    // last recorded point.
    if (std::hypot(to.x() - m_lastPoint.x(), to.y() - m_lastPoint.y()) < minDistance)
        return;
    const KorvelElement& stroke = scene.elements()[i];
    // Uses the element's current position, not the press position, because updateBounds() may have
    // moved it since. m_lastPoint stays in world coordinates and is not affected by such a move.
    const QPointF relative = to - QPointF(stroke.x, stroke.y);
    if (stroke.freeDrawData && isFinitePoint(relative))
        scene.mutateElement(i, [&](KorvelElement& e) { e.freeDrawData->points.append(ElementPoint{relative.x(), relative.y()}); });
    m_lastPoint = to;
    updateBounds(i, scene);
}

void FreeDrawTool::mouseUp(QPointF, Scene& scene, AppState& appState)
{
    if (!m_elementId)
        return;
    const QString id = *m_elementId;
    const qsizetype i = scene.indexOf(id);
    if (i < 0)
        return;
    if (scene.elements()[i].freeDrawData) {
        const QList<ElementPoint> simplified = douglasPeucker(scene.elements()[i].freeDrawData->points, simplificationTolerance);
        scene.mutateElement(i, [&](KorvelElement& e) { e.freeDrawData->points = simplified; });
    }
    // Thinning can drop a point that touched the edge of the box, so the box may have shrunk.
    updateBounds(i, scene);
    appState.setSelectedElementIds({id});
    m_elementId.reset();
}

void FreeDrawTool::updateBounds(qsizetype index, Scene& scene)
{
    const KorvelElement& stroke = scene.elements()[index];
    if (!stroke.freeDrawData || stroke.freeDrawData->points.isEmpty())
        return;
    const QList<ElementPoint>& points = stroke.freeDrawData->points;
    double minX = points.first().x, minY = points.first().y;
    double maxX = minX, maxY = minY;
    for (const ElementPoint& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const double x = stroke.x + minX;
    const double y = stroke.y + minY;
    const double width = maxX - minX;
    const double height = maxY - minY;
    // Leaves the previous position and size in place when the sums overflow.
    if (!allFinite({x, y, width, height}))
        return;
    const bool shift = minX != 0 || minY != 0;
    // Moves the position by the minimum and the points by the opposite amount, so the stroke stays
    // where it is drawn. At (100, 100) with points (0, 0) and (-10, 5), the position becomes (90,
    // 100), the points (10, 0) and (0, 5), and the size 10 by 5.
    scene.mutateElement(index, [&](KorvelElement& e) {
        if (shift) {
            e.x = x;
            e.y = y;
            for (ElementPoint& p : e.freeDrawData->points) {
                p.x -= minX;
                p.y -= minY;
            }
        }
        e.width = width;
        e.height = height;
    });
}

QList<ElementPoint> FreeDrawTool::douglasPeucker(const QList<ElementPoint>& points, double tolerance)
{
    const qsizetype n = points.size();
    if (n < 3)
        return points;
    // The split points of the recursive formulation, found with an explicit
    // stack of index ranges so that a very long stroke cannot exhaust the
    // call stack. A point is kept when it ends some range.
    std::vector<bool> kept(size_t(n), false);
    kept[0] = true;
    kept[size_t(n - 1)] = true;
    std::vector<std::pair<qsizetype, qsizetype>> ranges{{0, n - 1}};
    while (!ranges.empty()) {
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        // Neighbouring points have nothing between them to test.
        if (last - first < 2)
            continue;
        const ElementPoint& a = points[first];
        const ElementPoint& b = points[last];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double dd = dx * dx + dy * dy;
        double farthest = -1;
        qsizetype split = first;
        for (qsizetype k = first + 1; k < last; ++k) {
            const ElementPoint& p = points[k];
            double nx = a.x;
            double ny = a.y;
            // When both ends of the range coincide, as in a closed loop, there is no direction to
            // project on, and the distance is measured to that shared point.
            if (dd != 0) {
                // Clamping measures to the segment, not to the endless line through it. From (0,
                // 0) to (10, 0), the point (12, 5) has t 1.2, cut to 1, so its distance is about
                // 5.39 instead of 5.
                const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / dd, 0.0, 1.0);
                nx = a.x + t * dx;
                ny = a.y + t * dy;
            }
            const double distance = std::hypot(p.x - nx, p.y - ny);
            if (distance > farthest) {
                farthest = distance;
                split = k;
            }
        }
        // The split point ends both new ranges, and each is shorter than the old one, so the loop
        // finishes. With a tolerance of 1, the middle one of (0, 0), (5, 3), (10, 0) is 3 away and
        // is kept.
        if (farthest > tolerance) {
            kept[size_t(split)] = true;
            ranges.emplace_back(first, split);
            ranges.emplace_back(split, last);
        }
    }
    // Ranges are taken from the stack in no drawing order, so the result is collected by index to
    // keep the points in the order they were drawn.
    QList<ElementPoint> result;
    for (qsizetype k = 0; k < n; ++k)
        if (kept[size_t(k)])
            result.append(points[k]);
    return result;
}

} // namespace korvel
