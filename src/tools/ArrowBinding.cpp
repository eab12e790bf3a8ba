/*
 * Computes where lines meet the shapes they are bound to and writes the new ends into the scene.
 * Lines refer to shapes by element id, which is looked up in the scene at each reroute, so a
 * binding may outlast its shape. updateBoundArrows() finds the affected lines with boundLines()
 * and passes their indices to rerouteLines(), which calls reroute() on each; a gesture can keep
 * those indices and repeat just the second step. reroute() gets each new end from anchorPoint()
 * and drops results that are not finite.
 */
#include "tools/ArrowBinding.h"

#include "document/BoxGeometry.h"
#include "document/Scene.h"
#include "tools/FiniteGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvel {

namespace {

bool isLinear(ElementType type)
{
    return type == ElementType::line || type == ElementType::arrow;
}

// The live, non-deleted element a binding names, or nothing.
const KorvelElement* boundTarget(const std::optional<ElementBinding>& binding, const Scene& scene)
{
    if (!binding)
        return nullptr;
    const qsizetype i = scene.indexOf(binding->elementId);
    if (i < 0 || scene.elements()[i].isDeleted)
        return nullptr;
    return &scene.elements()[i];
}

} // namespace

bool ArrowBinding::canBindTo(ElementType type)
{
    switch (type) {
    case ElementType::rectangle:
    case ElementType::diamond:
    case ElementType::ellipse:
    case ElementType::text:
    case ElementType::image:
    case ElementType::frame:
        return true;
    case ElementType::line:
    case ElementType::arrow:
    case ElementType::freedraw:
    case ElementType::selection:
        return false;
    }
    return false;
}

qsizetype ArrowBinding::targetAt(QPointF point, const Scene& scene, const QString& excludedId)
{
    const QList<KorvelElement>& elements = scene.elements();
    // Runs from the end of the list because later elements lie on top, so the first hit is the
    // topmost one.
    for (qsizetype i = elements.size() - 1; i >= 0; --i) {
        const KorvelElement& e = elements[i];
        if (e.isDeleted || !canBindTo(e.type) || (!excludedId.isNull() && e.id == excludedId))
            continue;
        const QRectF box = normalizedBox(e);
        // With the margin of 8, a box from 0 to 100 accepts x from -8 up to but not including 108.
        if (point.x() >= box.left() - bindingMargin && point.x() < box.right() + bindingMargin
            && point.y() >= box.top() - bindingMargin && point.y() < box.bottom() + bindingMargin)
            return i;
    }
    return -1;
}

QPointF ArrowBinding::anchorPoint(const KorvelElement& on, QPointF toward, double gap)
{
    // A box with a negative size still has its outline where it is drawn.
    const QRectF box = normalizedBox(on);
    const double hw = box.width() / 2;
    const double hh = box.height() / 2;
    const QPointF c(box.x() + hw, box.y() + hh);
    const QPointF d = toward - c;
    // At the centre there is no direction to follow, and the division by length below would be by
    // zero.
    if (d.x() == 0 && d.y() == 0)
        return c;

    QPointF o;
    switch (on.type) {
    case ElementType::diamond: {
        // A diamond's outline is where |x|/hw + |y|/hh equals 1, so dividing d by that sum lands
        // on it. With hw 50, hh 30 and d (50, 30) the sum is 2 and the offset is (25, 15). The
        // floor of 0.001 keeps a shape without width or height from dividing by zero.
        const double s = std::abs(d.x()) / std::max(0.001, hw) + std::abs(d.y()) / std::max(0.001, hh);
        o = s > 0 ? d * (1 / s) : QPointF(0, 0);
        break;
    }
    case ElementType::ellipse: {
        const double theta = std::atan2(d.y(), d.x());
        o = QPointF(hw * std::cos(theta), hh * std::sin(theta));
        break;
    }
    default: {
        // Scales d until it touches the nearer pair of sides. With hw 50, hh 30 and d (100, 30)
        // the factors are 0.5 and 1, so the offset is (50, 15). A vertical direction never reaches
        // the left or right side, hence the huge factor; d is not zero in both parts here.
        const double tx = d.x() != 0 ? hw / std::abs(d.x()) : std::numeric_limits<double>::max();
        const double t = d.y() != 0 ? std::min(tx, hh / std::abs(d.y())) : tx;
        o = d * t;
        break;
    }
    }
    const double length = std::hypot(d.x(), d.y());
    return c + o + d * (gap / length);
}

void ArrowBinding::reroute(KorvelElement& line, const Scene& scene)
{
    if (!line.linearData || line.linearData->points.size() < 2)
        return;
    QList<ElementPoint>& points = line.linearData->points;
    const QPointF origin(line.x, line.y);
    QPointF start = origin + QPointF(points.first().x, points.first().y);
    QPointF end = origin + QPointF(points.last().x, points.last().y);

    // The start is aimed at the end as it stands now, and the end below is then aimed at the start
    // just found. Swapping the two blocks would give different anchors when both ends are bound.
    if (const KorvelElement* target = boundTarget(line.startBinding, scene)) {
        const QPointF anchor = anchorPoint(*target, end, line.startBinding->gap);
        if (isFinitePoint(anchor))
            start = anchor;
    }
    if (const KorvelElement* target = boundTarget(line.endBinding, scene)) {
        const QPointF anchor = anchorPoint(*target, start, line.endBinding->gap);
        if (isFinitePoint(anchor))
            end = anchor;
    }

    const QPointF span = end - start;
    // Checked before the first write, so a line whose numbers overflow stays as it was instead of
    // being half updated.
    if (!allFinite({start.x(), start.y(), span.x(), span.y()}))
        return;
    // The start becomes the line's position and the last point is stored relative to it. From (10,
    // 20) to (40, 0), the last point is (30, -20), the width 30 and the height 20.
    line.x = start.x();
    line.y = start.y();
    points.first() = ElementPoint{0, 0};
    points.last() = ElementPoint{span.x(), span.y()};
    line.width = std::abs(span.x());
    line.height = std::abs(span.y());
}

void ArrowBinding::updateBoundArrows(const QSet<QString>& ids, Scene& scene)
{
    rerouteLines(boundLines(ids, scene), scene);
}

QList<qsizetype> ArrowBinding::boundLines(const QSet<QString>& ids, const Scene& scene)
{
    QList<qsizetype> bound;
    if (ids.isEmpty())
        return bound;
    const QList<KorvelElement>& elements = scene.elements();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const KorvelElement& e = elements[i];
        if (e.isDeleted || !isLinear(e.type))
            continue;
        // One test for both ends, so a line that joins two of the ids is listed once and rerouted
        // once.
        if ((e.startBinding && ids.contains(e.startBinding->elementId))
            || (e.endBinding && ids.contains(e.endBinding->elementId)))
            bound.append(i);
    }
    return bound;
}

void ArrowBinding::rerouteLines(const QList<qsizetype>& indices, Scene& scene)
{
    if (indices.isEmpty())
        return;
    // Rerouting changes no ids, so the scene's id lookup stays valid while
    // the lines are edited one after the other.
    scene.editElements(indices, [&](KorvelElement& line) { reroute(line, scene); });
}

void ArrowBinding::addBoundElement(const QString& arrowId, const QString& to, Scene& scene)
{
    const qsizetype i = scene.indexOf(to);
    if (i < 0)
        return;
    const std::optional<QList<BoundElement>>& existing = scene.elements()[i].boundElements;
    // Tested before mutateElement(), so recording the same line again makes no change to the
    // scene.
    if (existing && std::any_of(existing->begin(), existing->end(), [&](const BoundElement& b) { return b.id == arrowId; }))
        return;
    scene.mutateElement(i, [&](KorvelElement& e) {
        QList<BoundElement> list = e.boundElements.value_or(QList<BoundElement>());
        list.append(BoundElement{arrowId, QStringLiteral("arrow")});
        e.boundElements = list;
    });
}

} // namespace korvel
