/*
 * Maps the pointer to one of four gestures on the scene: moving, resizing, rotating or rubber-band
 * selection. The press decides which one by hit-testing the handles and then the elements, and
 * stores what the gesture needs in m_mode; drags dispatch on that variant and the release sets it
 * back to None. Moves and resizes also share m_affectedIds and m_boundLines, filled at the press,
 * so that lines attached to the changed elements can be rerouted after each step. The static
 * geometry functions place the handles, and the hit tests use the same functions, so both agree on
 * the positions.
 */
#include "tools/SelectionTool.h"

#include "document/BoxGeometry.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "tools/ArrowBinding.h"
#include "tools/FiniteGeometry.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Left and top edges belong to the rectangle, right and bottom edges do not.
bool holds(const QRectF& box, QPointF p)
{
    return p.x() >= box.left() && p.x() < box.right() && p.y() >= box.top() && p.y() < box.bottom();
}

// Measures the distance from p to each segment in turn and accepts the first one within the
// tolerance. With fewer than two points there is no segment, so the element's box, grown by the
// tolerance, stands in.
bool hitTestPolyline(QPointF p, const KorvelElement& e, const QList<ElementPoint>* points)
{
    const double tolerance = SelectionTool::strokeTolerance;
    if (!points || points->size() < 2)
        return holds(normalizedBox(e).adjusted(-tolerance, -tolerance, tolerance, tolerance), p);
    const QPointF origin(e.x, e.y);
    for (qsizetype i = 0; i + 1 < points->size(); ++i) {
        const QPointF a = origin + QPointF((*points)[i].x, (*points)[i].y);
        const QPointF b = origin + QPointF((*points)[i + 1].x, (*points)[i + 1].y);
        const QPointF d = b - a;
        // The projection of p onto the segment is clamped to its ends. For a = (0, 0), b = (10, 0)
        // and p = (14, 3) it is 1.4, clamped to 1, so the nearest point is b and the distance is
        // 5. Two equal points give dd = 0; nearest then stays at a and the division is skipped.
        const double dd = QPointF::dotProduct(d, d);
        QPointF nearest = a;
        if (dd > 0)
            nearest = a + d * std::clamp(QPointF::dotProduct(p - a, d) / dd, 0.0, 1.0);
        if (distance(p, nearest) <= tolerance)
            return true;
    }
    return false;
}

} // namespace

std::optional<SelectionTool::HandlePosition> SelectionTool::handlePositionFromRawValue(int raw)
{
    // The raw value is used directly as an index, so the list below must keep the order of the
    // enumerators.
    if (raw < 0 || raw >= allHandlePositions().size())
        return std::nullopt;
    return allHandlePositions()[raw];
}

const QList<SelectionTool::HandlePosition>& SelectionTool::allHandlePositions()
{
    static const QList<HandlePosition> all{HandlePosition::topLeft, HandlePosition::topCenter, HandlePosition::topRight,
        HandlePosition::middleRight, HandlePosition::bottomRight, HandlePosition::bottomCenter,
        HandlePosition::bottomLeft, HandlePosition::middleLeft};
    return all;
}

QRectF SelectionTool::selectionBounds(const QSet<QString>& ids, const Scene& scene)
{
    // Until the first box is added the extremes are placeholders. Without this flag their zeros
    // would be merged in and stretch the bounds to the origin.
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    const auto add = [&](const KorvelElement& e) {
        // A box stored with a negative size counts where it is drawn.
        const QRectF box = normalizedBox(e);
        minX = any ? std::min(minX, box.left()) : box.left();
        minY = any ? std::min(minY, box.top()) : box.top();
        maxX = any ? std::max(maxX, box.right()) : box.right();
        maxY = any ? std::max(maxY, box.bottom()) : box.bottom();
        any = true;
    };
    const QList<KorvelElement>& elements = scene.elements();
    // A few selected elements in a large drawing are found by id (ids are
    // unique), so an overlay frame costs the selection, not the drawing.
    if (ids.size() * 8 < elements.size()) {
        // Ids that are no longer in the scene give a negative index and are skipped, which matches
        // the other branch, where they simply never turn up.
        for (const QString& id : ids)
            if (const qsizetype i = scene.indexOf(id); i >= 0 && !elements[i].isDeleted)
                add(elements[i]);
    } else {
        for (const KorvelElement& e : elements)
            if (!e.isDeleted && ids.contains(e.id))
                add(e);
    }
    if (!any)
        return QRectF(0, 0, 0, 0);
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

QRectF SelectionTool::handleRect(const QRectF& bounds)
{
    return bounds.adjusted(-handleMargin, -handleMargin, handleMargin, handleMargin);
}

QPointF SelectionTool::handlePoint(HandlePosition handle, const QRectF& rect)
{
    const double midX = rect.x() + rect.width() / 2;
    const double midY = rect.y() + rect.height() / 2;
    switch (handle) {
    case HandlePosition::topLeft:
        return {rect.left(), rect.top()};
    case HandlePosition::topCenter:
        return {midX, rect.top()};
    case HandlePosition::topRight:
        return {rect.right(), rect.top()};
    case HandlePosition::middleRight:
        return {rect.right(), midY};
    case HandlePosition::bottomRight:
        return {rect.right(), rect.bottom()};
    case HandlePosition::bottomCenter:
        return {midX, rect.bottom()};
    case HandlePosition::bottomLeft:
        return {rect.left(), rect.bottom()};
    case HandlePosition::middleLeft:
        return {rect.left(), midY};
    }
    return {};
}

std::optional<QPointF> SelectionTool::rotationHandlePosition(const QSet<QString>& ids, const Scene& scene)
{
    if (ids.isEmpty())
        return std::nullopt;
    const QRectF b = selectionBounds(ids, scene);
    // One positive extent is enough, so a perfectly horizontal line still gets a handle. The
    // negated comparisons also treat NaN as having no extent.
    if (!(b.width() > 0) && !(b.height() > 0))
        return std::nullopt;
    // Bounds at (100, 50) with size 80 by 40 put the handle at (140, 26): centred, and 4 + 20
    // above the top.
    return QPointF(b.x() + b.width() / 2, b.top() - handleMargin - rotationHandleOffset);
}

bool SelectionTool::hitTestRotationHandle(QPointF point, const Scene& scene, const AppState& appState) const
{
    const std::optional<QPointF> handle = rotationHandlePosition(appState.selectedElementIds(), scene);
    return handle && distance(point, *handle) <= rotationHandleRadius;
}

std::optional<SelectionTool::HandlePosition> SelectionTool::hitTestHandle(
    QPointF point, const Scene& scene, const AppState& appState) const
{
    const QRectF b = selectionBounds(appState.selectedElementIds(), scene);
    if (!(b.width() > 0) && !(b.height() > 0))
        return std::nullopt;
    const QRectF rect = handleRect(b);
    // Handles of a small selection overlap and the first in the list wins. A 2 by 2 selection has
    // a 10 by 10 handle rectangle, so a press exactly on topCenter is 5 away from topLeft and
    // returns topLeft.
    for (HandlePosition handle : allHandlePositions())
        if (distance(point, handlePoint(handle, rect)) <= handleSize)
            return handle;
    return std::nullopt;
}

// Lines and strokes are tested against their points. For other types the point is turned back by
// the element's angle around its centre, so the outline can be tested as if it were not rotated.
bool SelectionTool::hitTest(QPointF point, const KorvelElement& element)
{
    switch (element.type) {
    case ElementType::line:
    case ElementType::arrow:
        return hitTestLinear(point, element);
    case ElementType::freedraw:
        return hitTestFreeDraw(point, element);
    default:
        break;
    }
    const QPointF c(element.x + element.width / 2, element.y + element.height / 2);
    const double a = element.angle;
    const double dx = point.x() - c.x();
    const double dy = point.y() - c.y();
    // (u, v) is the offset from the centre in the element's own axes. At a quarter turn, an offset
    // of (0, 10) becomes (10, 0).
    const double u = std::cos(a) * dx + std::sin(a) * dy;
    const double v = -std::sin(a) * dx + std::cos(a) * dy;
    // Half sizes taken positive: a box stored with a negative size has its
    // outline where it is drawn, not mirrored inside out.
    const double hw = std::abs(element.width) / 2;
    const double hh = std::abs(element.height) / 2;
    switch (element.type) {
    case ElementType::diamond:
        // The sum is 1 on the outline: in a 100 by 40 diamond the offset (25, 10) gives 0.5 + 0.5
        // and still hits. Testing the half sizes first avoids a division by zero and makes a flat
        // shape unhittable.
        return hw > 0 && hh > 0 && std::abs(u) / hw + std::abs(v) / hh <= 1;
    case ElementType::ellipse:
        return hw > 0 && hh > 0 && (u * u) / (hw * hw) + (v * v) / (hh * hh) <= 1;
    default:
        return holds(normalizedBox(element), c + QPointF(u, v));
    }
}

bool SelectionTool::hitTestLinear(QPointF point, const KorvelElement& element)
{
    return hitTestPolyline(point, element, element.linearData ? &element.linearData->points : nullptr);
}

bool SelectionTool::hitTestFreeDraw(QPointF point, const KorvelElement& element)
{
    return hitTestPolyline(point, element, element.freeDrawData ? &element.freeDrawData->points : nullptr);
}

qsizetype SelectionTool::hitTestScene(QPointF point, const Scene& scene)
{
    const QList<KorvelElement>& elements = scene.elements();
    // Later elements lie on top, so the search runs from the end of the list.
    for (qsizetype i = elements.size() - 1; i >= 0; --i) {
        const KorvelElement& e = elements[i];
        if (!e.isDeleted && !e.locked && hitTest(point, e))
            return i;
    }
    return -1;
}

// The order of the tests sets the priority: rotation handle, resize handles, elements, empty
// canvas. Handles come before elements so that they can still be grabbed where they overlap one.
void SelectionTool::mouseDown(QPointF at, Scene& scene, AppState& appState)
{
    const QSet<QString> selection = appState.selectedElementIds();
    if (!selection.isEmpty() && hitTestRotationHandle(at, scene, appState)) {
        const QPointF c = selectionBounds(selection, scene).center();
        // Keeps the pointer's angle around the centre at the press, so that grabbing the handle
        // off-centre does not make the elements jump on the first drag.
        Rotating rotating{c, std::atan2(at.y() - c.y(), at.x() - c.x()), {}};
        for (const KorvelElement& e : scene.elements())
            if (!e.isDeleted && !e.locked && selection.contains(e.id))
                rotating.originalAngles.append(OriginalAngle{e.id, e.angle});
        m_mode = std::move(rotating);
        return;
    }
    if (!selection.isEmpty()) {
        if (const std::optional<HandlePosition> handle = hitTestHandle(at, scene, appState)) {
            // The bounds include locked elements, because the handles are drawn around them too,
            // but only unlocked ones are recorded and resized.
            Resizing resizing{*handle, at, {}, selectionBounds(selection, scene)};
            m_affectedIds.clear();
            for (const KorvelElement& e : scene.elements()) {
                if (!e.isDeleted && !e.locked && selection.contains(e.id)) {
                    resizing.originals.append(OriginalBox{e.id, e.x, e.y, e.width, e.height});
                    m_affectedIds.insert(e.id);
                }
            }
            m_boundLines = ArrowBinding::boundLines(m_affectedIds, scene);
            m_mode = std::move(resizing);
            return;
        }
    }
    const qsizetype hit = hitTestScene(at, scene);
    if (hit >= 0) {
        pressOnElement(hit, at, scene, appState);
        return;
    }
    // With Shift the current selection survives the press, and the band adds to it.
    if (!appState.shiftPressed())
        appState.setSelectedElementIds({});
    m_mode = RubberBand{at};
}

// Settles the selection first, then starts a drag of whatever is selected. Shift toggles the
// pressed element. Without Shift, an element outside the selection replaces it, while one already
// inside leaves it alone, so that a group can be dragged by any member.
void SelectionTool::pressOnElement(qsizetype index, QPointF at, Scene& scene, AppState& appState)
{
    const QString id = scene.elements()[index].id;
    QSet<QString> selection = appState.selectedElementIds();
    if (appState.shiftPressed()) {
        if (!selection.remove(id))
            selection.insert(id);
        appState.setSelectedElementIds(selection);
    } else if (!selection.contains(id)) {
        selection = {id};
        appState.setSelectedElementIds(selection);
    }
    Dragging dragging{{}, at};
    m_affectedIds.clear();
    for (const KorvelElement& e : scene.elements()) {
        if (!e.locked && selection.contains(e.id)) {
            dragging.ids.append(e.id);
            m_affectedIds.insert(e.id);
        }
    }
    m_boundLines = ArrowBinding::boundLines(m_affectedIds, scene);
    m_mode = std::move(dragging);
}

void SelectionTool::mouseDragged(QPointF to, Scene& scene, AppState& appState)
{
    if (auto* dragging = std::get_if<Dragging>(&m_mode)) {
        // A move is applied in increments: startPoint advances to the pointer after each step, or
        // the earlier distance would be added again. Resizing and rotating instead start from the
        // values saved at the press, so their rounding errors do not build up.
        moveBy(to - dragging->startPoint, scene);
        // Must follow the move, since the lines are routed to where the elements are now.
        ArrowBinding::rerouteLines(m_boundLines, scene);
        dragging->startPoint = to;
    } else if (const auto* resizing = std::get_if<Resizing>(&m_mode)) {
        resizeElements(resizing->handle, to, resizing->originalRect, resizing->originals, scene, appState);
        ArrowBinding::rerouteLines(m_boundLines, scene);
    } else if (const auto* band = std::get_if<RubberBand>(&m_mode)) {
        const QPointF o = band->origin;
        // The band is built from minima and absolute differences, so it has a positive size
        // whichever way it is pulled.
        selectInBand(QRectF(std::min(o.x(), to.x()), std::min(o.y(), to.y()), std::abs(to.x() - o.x()),
                         std::abs(to.y() - o.y())),
            scene, appState);
    } else if (const auto* rotating = std::get_if<Rotating>(&m_mode)) {
        rotateTo(to, *rotating, scene);
    }
}

void SelectionTool::mouseUp(QPointF, Scene&, AppState&)
{
    // The drags have already written their results to the scene, so only the gesture state is left
    // to clear.
    m_mode = None{};
    m_affectedIds.clear();
    m_boundLines.clear();
}

void SelectionTool::moveBy(QPointF delta, Scene& scene)
{
    if (m_affectedIds.isEmpty())
        return;
    QList<qsizetype> indices;
    indices.reserve(m_affectedIds.size());
    for (const QString& id : m_affectedIds)
        if (const qsizetype i = scene.indexOf(id); i >= 0)
            indices.append(i);
    scene.editElements(indices, [&](KorvelElement& e) {
        const double x = e.x + delta.x();
        const double y = e.y + delta.y();
        // Both coordinates are written or neither is, so an overflow cannot leave an element moved
        // along one axis only.
        if (allFinite({x, y})) {
            e.x = x;
            e.y = y;
        }
    });
}

void SelectionTool::selectInBand(const QRectF& band, const Scene& scene, AppState& appState) const
{
    // Without Shift the set is rebuilt on every step, so elements drop out again when the band
    // shrinks away from them.
    QSet<QString> selection = appState.shiftPressed() ? appState.selectedElementIds() : QSet<QString>();
    for (const KorvelElement& e : scene.elements())
        if (!e.isDeleted && !e.locked && rectsMeet(normalizedBox(e), band))
            selection.insert(e.id);
    appState.setSelectedElementIds(selection);
}

void SelectionTool::rotateTo(QPointF pointer, const Rotating& rotating, Scene& scene) const
{
    // The turn is measured from the press. From straight above the centre, at -90 degrees, to its
    // right, at 0, it is +90 degrees, which is added to each saved angle.
    const double turn = std::atan2(pointer.y() - rotating.center.y(), pointer.x() - rotating.center.x()) - rotating.startAngle;
    QList<qsizetype> indices;
    QList<double> angles;
    for (const OriginalAngle& original : rotating.originalAngles) {
        const qsizetype i = scene.indexOf(original.id);
        if (i >= 0) {
            indices.append(i);
            angles.append(original.angle + turn);
        }
    }
    if (indices.isEmpty())
        return;
    // Angles are matched to elements by position, so this relies on editElements visiting the
    // indices once each and in the given order.
    qsizetype next = 0;
    scene.editElements(indices, [&](KorvelElement& e) {
        const double angle = angles[next++];
        if (std::isfinite(angle))
            e.angle = angle;
    });
}

// Works in three steps: the handle gives a new rectangle, Shift and the minimum size adjust it,
// and then each saved box is mapped from r into it in proportion. Until it is normalised, w or h
// is negative when the handle has been pulled past the opposite edge.
void SelectionTool::resizeElements(HandlePosition handle, QPointF q, const QRectF& r,
    const QList<OriginalBox>& originals, Scene& scene, const AppState& appState)
{
    const double minX = r.left();
    const double minY = r.top();
    const double maxX = r.right();
    const double maxY = r.bottom();
    double x = 0, y = 0, w = 0, h = 0;
    switch (handle) {
    case HandlePosition::topLeft:
        x = q.x(), y = q.y(), w = maxX - q.x(), h = maxY - q.y();
        break;
    case HandlePosition::topCenter:
        x = r.x(), y = q.y(), w = r.width(), h = maxY - q.y();
        break;
    case HandlePosition::topRight:
        x = r.x(), y = q.y(), w = q.x() - minX, h = maxY - q.y();
        break;
    case HandlePosition::middleRight:
        x = r.x(), y = r.y(), w = q.x() - minX, h = r.height();
        break;
    case HandlePosition::bottomRight:
        x = r.x(), y = r.y(), w = q.x() - minX, h = q.y() - minY;
        break;
    case HandlePosition::bottomCenter:
        x = r.x(), y = r.y(), w = r.width(), h = q.y() - minY;
        break;
    case HandlePosition::bottomLeft:
        x = q.x(), y = r.y(), w = maxX - q.x(), h = q.y() - minY;
        break;
    case HandlePosition::middleLeft:
        x = q.x(), y = r.y(), w = maxX - q.x(), h = r.height();
        break;
    }

    if (appState.shiftPressed()) {
        // Keep the proportions of the bounds at the press. The new side keeps
        // its sign and the edge opposite the handle stays put, also when the
        // handle was pulled past it.
        const double k = r.width() / std::max(1.0, r.height());
        const double absW = std::abs(w);
        const double absH = std::abs(h);
        // Picks the side to shorten. With bounds of 100 by 50, k is 2; pulling bottomRight to 200
        // by 60 gives a ratio of 3.3, so the width is cut to 120. For heights up to 1 the width is
        // compared with k directly, which avoids dividing by almost nothing.
        const bool tooWide = absH <= 1 ? absW > k : absW / absH > k;
        const bool leftHandle = handle == HandlePosition::topLeft || handle == HandlePosition::bottomLeft
            || handle == HandlePosition::middleLeft;
        const bool topHandle = handle == HandlePosition::topLeft || handle == HandlePosition::topCenter
            || handle == HandlePosition::topRight;
        if (tooWide) {
            // Taken before w changes, because x + w is the edge that must not move. Left handles
            // then recompute x from it; the others already have that edge at x.
            const double fixedEdge = x + w;
            w = std::copysign(k * absH, w);
            if (leftHandle)
                x = fixedEdge - w;
        } else {
            const double fixedEdge = y + h;
            h = std::copysign(absW / std::max(0.001, k), h);
            if (topHandle)
                y = fixedEdge - h;
        }
    }

    if (std::abs(w) < 5)
        w = 5;
    if (std::abs(h) < 5)
        h = 5;
    // Normalising makes both sizes positive, so elements keep their left-to-right and
    // top-to-bottom order even when the handle crosses over.
    const QRectF n = normalizedRect(x, y, w, h);
    // At least 1, so bounds with no width or height do not cause a division by zero below.
    const double sx = std::max(1.0, r.width());
    const double sy = std::max(1.0, r.height());

    struct Update {
        qsizetype index;
        double x, y, w, h;
    };
    QList<Update> updates;
    updates.reserve(originals.size());
    for (const OriginalBox& o : originals) {
        const qsizetype i = scene.indexOf(o.id);
        if (i < 0)
            continue;
        // Position and size are fractions of the old bounds applied to the new ones. If the width
        // goes from 100 to 200 with the left edge at 0, a box at x = 50 with width 50 lands at x =
        // 100 with width 100.
        const Update u{i, n.x() + (o.x - minX) / sx * n.width(), n.y() + (o.y - minY) / sy * n.height(),
            o.w / sx * n.width(), o.h / sy * n.height()};
        // Huge boxes can overflow when scaled; those keep their old size.
        if (allFinite({u.x, u.y, u.w, u.h}))
            updates.append(u);
    }
    if (updates.isEmpty())
        return;
    QList<qsizetype> indices;
    indices.reserve(updates.size());
    for (const Update& u : updates)
        indices.append(u.index);
    // Updates are paired with elements by position, as in rotateTo.
    qsizetype next = 0;
    scene.editElements(indices, [&](KorvelElement& e) {
        const Update& u = updates[next++];
        e.x = u.x;
        e.y = u.y;
        e.width = u.w;
        e.height = u.h;
    });
}

} // namespace korvel
