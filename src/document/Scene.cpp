/*
 * Holds the element list and tells observers and later callers what changed in it. Changes take
 * one of two paths: edits in place end in edited, which counts them and records their indices,
 * while whatever alters the list's length, order or ids ends in changed, which starts a new era.
 * The id map and the answer kept by indicesOf hold only within an era. An EditMark pairs era and
 * edit count, and editedSince and movedSince compare it with the current state.
 */
#include "document/Scene.h"

#include "document/BoxGeometry.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace korvel {

namespace {

// The log of recent edits holds at most this share of the drawing's count.
constexpr size_t kLoggedShare = 8;

// The counter is shared by all scenes and atomic, so no two calls get the same era. The first is
// 1, which leaves 0 to mean none in m_askedEra and in a default EditMark.
quint64 freshEra()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

Scene::Scene(QObject* parent)
    : QObject(parent)
    , m_era(freshEra())
{
}

void Scene::changed()
{
    m_indexValid = false;
    m_era = freshEra();
    m_editedAt.clear();
    m_editLog.clear();
    // The edit count runs on across eras, so the emptied log is complete only from the present
    // count onwards.
    m_loggedAfter = m_edits;
    emit elementsChanged();
}

void Scene::edited(const QList<qsizetype>& indices, bool sameIds, bool moved)
{
    if (!sameIds) {
        changed();
        return;
    }
    // The id map stays valid: no element moved and no id changed.
    m_editedAt.resize(size_t(m_elements.size()), 0);
    ++m_edits;
    if (moved)
        m_lastMove = m_edits;
    for (const qsizetype i : indices)
        m_editedAt[size_t(i)] = m_edits;
    // A drawing of 800 elements logs up to 100 entries. An edit that would pass the limit empties
    // the log and is not logged itself, so marks from before it are answered from m_editedAt
    // instead.
    if (m_editLog.size() + size_t(indices.size()) > size_t(m_elements.size()) / kLoggedShare) {
        m_editLog.clear();
        m_loggedAfter = m_edits;
    } else {
        for (const qsizetype i : indices)
            m_editLog.emplace_back(m_edits, i);
    }
    emit elementsEdited(indices);
    emit elementsChanged();
}

void Scene::setElements(const QList<KorvelElement>& elements)
{
    // Lists that share their data are equal without comparing any element.
    const bool same = m_elements.isSharedWith(elements) || m_elements == elements;
    m_elements = elements;
    if (!same)
        changed();
}

QList<KorvelElement> Scene::nonDeletedElements() const
{
    QList<KorvelElement> result;
    result.reserve(m_elements.size());
    for (const KorvelElement& e : m_elements)
        if (!e.isDeleted)
            result.append(e);
    return result;
}

void Scene::addElement(const KorvelElement& element)
{
    m_elements.append(element);
    changed();
}

void Scene::updateElement(const KorvelElement& element)
{
    const qsizetype i = indexOf(element.id);
    if (i < 0)
        return;
    // The element was found by the id it carries, so the id stays the same and the edit takes the
    // in-place path.
    editElements({i}, [&](KorvelElement& e) { e = element; });
}

void Scene::deleteElement(const QString& id)
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    editElements({i}, [](KorvelElement& e) { e.isDeleted = true; });
}

// Takes every element with this id out of the list, where deleteElement only flags the first one.
// Later indices shift, so a new era has to start.
void Scene::removeElement(const QString& id)
{
    m_elements.removeIf([&](const KorvelElement& e) { return e.id == id; });
    changed();
}

std::optional<KorvelElement> Scene::getElement(const QString& id) const
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return std::nullopt;
    return m_elements[i];
}

void Scene::moveToFront(const QString& id)
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    KorvelElement e = m_elements.takeAt(i);
    changed();
    m_elements.append(std::move(e));
    changed();
}

void Scene::moveToBack(const QString& id)
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    KorvelElement e = m_elements.takeAt(i);
    changed();
    m_elements.prepend(std::move(e));
    changed();
}

void Scene::moveForward(const QString& id)
{
    const qsizetype i = indexOf(id);
    if (i < 0 || i >= m_elements.size() - 1)
        return;
    m_elements.swapItemsAt(i, i + 1);
    changed();
}

void Scene::moveBackward(const QString& id)
{
    const qsizetype i = indexOf(id);
    // Covers both an unknown id (-1) and the bottom element (0).
    if (i <= 0)
        return;
    m_elements.swapItemsAt(i, i - 1);
    changed();
}

QList<KorvelElement> Scene::elementsIn(const QRectF& rect) const
{
    const QRectF area = normalizedRect(rect.x(), rect.y(), rect.width(), rect.height());
    QList<KorvelElement> result;
    for (const KorvelElement& e : m_elements)
        if (!e.isDeleted && rectsMeet(normalizedBox(e), area))
            result.append(e);
    return result;
}

QList<KorvelElement> Scene::visibleElements(const QRectF& bounds, double zoom, QPointF scrollOffset) const
{
    const double w = std::abs(bounds.width());
    const double h = std::abs(bounds.height());
    // Only the size of bounds counts. An 800 by 600 view at zoom 2 and scroll (-100, 50) shows the
    // world area at (100, -50) sized 400 by 300.
    return elementsIn(QRectF(-scrollOffset.x(), -scrollOffset.y(), w / zoom, h / zoom));
}

void Scene::ensureIndex() const
{
    if (m_indexValid)
        return;
    m_index.clear();
    m_index.reserve(m_elements.size());
    // Walking down lets the lowest index of a duplicated id win.
    for (qsizetype i = m_elements.size() - 1; i >= 0; --i)
        m_index.insert(m_elements[i].id, i);
    m_indexValid = true;
}

qsizetype Scene::indexOf(const QString& id) const
{
    ensureIndex();
    return m_index.value(id, -1);
}

bool Scene::hasRepeatedIds() const
{
    ensureIndex();
    // The map keeps one entry per id, so five elements of which two share an id leave four
    // entries.
    return m_index.size() != m_elements.size();
}

QList<qsizetype> Scene::indicesOf(const QSet<QString>& ids) const
{
    // Edits in place keep every id at its index, so within an era the
    // answer stands; a set shared with the last one compares by pointer.
    if (m_askedEra == m_era && m_askedIds == ids) {
        m_askedIds = ids;
        return m_askedIndices;
    }
    QList<qsizetype> indices;
    // This call also builds the map, which the other branch then reads directly.
    if (hasRepeatedIds()) {
        // An id repeats: only a walk finds every element that bears it.
        for (qsizetype i = 0; i < m_elements.size(); ++i)
            if (ids.contains(m_elements[i].id))
                indices.append(i);
    } else {
        indices.reserve(ids.size());
        for (const QString& id : ids)
            if (const qsizetype i = m_index.value(id, -1); i >= 0)
                indices.append(i);
        // A QSet has no defined order, so the indices need sorting to come out ascending.
        std::sort(indices.begin(), indices.end());
    }
    m_askedIds = ids;
    m_askedIndices = indices;
    m_askedEra = m_era;
    return indices;
}

bool Scene::movedSince(const EditMark& mark) const
{
    // A mark that cannot be judged counts as moved, so callers err towards doing the work again.
    return mark.era != m_era || mark.edits > m_edits || m_lastMove > mark.edits;
}

std::optional<QList<qsizetype>> Scene::editedSince(const EditMark& mark) const
{
    if (mark.era != m_era || mark.edits > m_edits)
        return std::nullopt;
    QList<qsizetype> indices;
    if (mark.edits == m_edits)
        return indices;
    if (mark.edits >= m_loggedAfter) {
        // Counts rise along the log, so the walk from its end can stop at the first entry the mark
        // already covers. With mark 7 and entries (6, 2), (8, 5), (9, 1), (9, 5) it collects 5, 1,
        // 5, which becomes 1, 5.
        for (auto entry = m_editLog.crbegin(); entry != m_editLog.crend() && entry->first > mark.edits; ++entry)
            indices.append(entry->second);
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        return indices;
    }
    // The mark is older than the log reaches, so every index's last edit is checked; this order is
    // already ascending.
    for (size_t i = 0; i < m_editedAt.size(); ++i)
        if (m_editedAt[i] > mark.edits)
            indices.append(qsizetype(i));
    return indices;
}

} // namespace korvel
