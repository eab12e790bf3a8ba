#include "editor/PropertyEdits.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {

namespace {

// Writes `value` into `field`; true when that changed it.
template <typename T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Positions of the list after moving the first element of each selected id
// to the top (or bottom), one id after the other in the selection's order:
// the scene's moveToFront / moveToBack applied in turn. Each id is moved
// once, so the element taken is always the id's first occurrence at the start.
std::vector<qsizetype> movedToEnd(const Scene& scene, const QSet<QString>& selection, bool toFront)
{
    const qsizetype count = scene.elements().size();
    std::vector<qsizetype> moved;
    std::vector<bool> isMoved(size_t(count), false);
    for (const QString& id : selection) {
        const qsizetype i = scene.indexOf(id);
        if (i < 0)
            continue;
        moved.push_back(i);
        isMoved[size_t(i)] = true;
    }
    std::vector<qsizetype> order;
    order.reserve(size_t(count));
    if (!toFront)
        order.assign(moved.rbegin(), moved.rend());
    for (qsizetype i = 0; i < count; ++i)
        if (!isMoved[size_t(i)])
            order.push_back(i);
    if (toFront)
        order.insert(order.end(), moved.begin(), moved.end());
    return order;
}

// Positions of the list after swapping the first element of each selected id
// with its upper (or lower) neighbour, one id after the other in the
// selection's order: the scene's moveForward / moveBackward applied in turn.
std::vector<qsizetype> movedOneStep(const Scene& scene, const QSet<QString>& selection, bool forward)
{
    const QList<KorvelElement>& elements = scene.elements();
    const qsizetype count = elements.size();
    std::vector<qsizetype> order(static_cast<size_t>(count));
    QHash<QString, qsizetype> firstPosition;
    firstPosition.reserve(count);
    for (qsizetype i = count - 1; i >= 0; --i) {
        order[size_t(i)] = i;
        firstPosition.insert(elements[i].id, i);
    }
    for (const QString& id : selection) {
        const qsizetype from = firstPosition.value(id, -1);
        const qsizetype to = forward ? from + 1 : from - 1;
        if (from < 0 || to < 0 || to >= count)
            continue;
        std::swap(order[size_t(from)], order[size_t(to)]);
        const QString& neighbour = elements[order[size_t(from)]].id;
        if (neighbour == id)
            continue;
        // Only the two swapped slots changed: the moved id's first element
        // now stands at `to`, and the neighbour's, if it stood there, at `from`.
        firstPosition[id] = to;
        qsizetype& neighbourFirst = firstPosition[neighbour];
        if (neighbourFirst == to)
            neighbourFirst = from;
    }
    return order;
}

bool isIdentity(const std::vector<qsizetype>& order)
{
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != qsizetype(i))
            return false;
    return true;
}

} // namespace

PropertyEdits::PropertyEdits(AppState& appState, Scene& scene, History& history)
    : m_appState(appState)
    , m_scene(scene)
    , m_history(history)
{
}

template <typename Change>
void PropertyEdits::updateSelectedElements(Change change)
{
    const QSet<QString> selection = m_appState.selectedElementIds();
    if (selection.isEmpty())
        return;
    const QList<qsizetype> selected = m_scene.indicesOf(selection);
    if (selected.empty())
        return;
    bool changed = false;
    // Named edits in place, so that the canvas looks at these elements only.
    m_scene.editElements(selected, [&](KorvelElement& e) { changed = change(e) || changed; });
    m_appState.recordUndoStep(m_scene, m_history);
    // The window's first capture only takes the baseline and marks nothing.
    if (changed)
        m_appState.setHasUnsavedChanges(true);
}

void PropertyEdits::setStrokeColor(const QString& color)
{
    m_appState.setStrokeColor(color);
    updateSelectedElements([&](KorvelElement& e) { return assign(e.strokeColor, color); });
}

void PropertyEdits::setBackgroundColor(const QString& color)
{
    m_appState.setBackgroundColor(color);
    updateSelectedElements([&](KorvelElement& e) { return assign(e.backgroundColor, color); });
}

void PropertyEdits::setStrokeWidth(double width)
{
    m_appState.setStrokeWidth(width);
    updateSelectedElements([&](KorvelElement& e) { return assign(e.strokeWidth, width); });
}

void PropertyEdits::setStrokeStyle(StrokeStyle style)
{
    m_appState.setStrokeStyle(style);
    updateSelectedElements([&](KorvelElement& e) { return assign(e.strokeStyle, style); });
}

void PropertyEdits::setOpacity(double percent)
{
    if (!std::isfinite(percent))
        return;
    percent = std::clamp(percent, 0.0, 100.0);
    if (percent == m_appState.opacity())
        return;
    m_appState.setOpacity(percent);
    const double fraction = percent / 100;
    updateSelectedElements([&](KorvelElement& e) { return assign(e.opacity, fraction); });
}

void PropertyEdits::moveSelected(LayerMove move)
{
    const QSet<QString> selection = m_appState.selectedElementIds();
    if (selection.isEmpty())
        return;
    std::vector<qsizetype> order;
    switch (move) {
    case LayerMove::toFront:
        order = movedToEnd(m_scene, selection, true);
        break;
    case LayerMove::toBack:
        order = movedToEnd(m_scene, selection, false);
        break;
    case LayerMove::forward:
        order = movedOneStep(m_scene, selection, true);
        break;
    case LayerMove::backward:
        order = movedOneStep(m_scene, selection, false);
        break;
    }
    if (isIdentity(order))
        return;
    m_scene.mutateElements([&](QList<KorvelElement>& elements) {
        if (qsizetype(order.size()) != elements.size())
            return;
        QList<KorvelElement> reordered;
        reordered.reserve(elements.size());
        for (qsizetype i : order)
            reordered.append(std::as_const(elements).at(i));
        elements = std::move(reordered);
    });
    m_appState.setHasUnsavedChanges(true);
}

} // namespace korvel
