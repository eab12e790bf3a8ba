#include "editor/SnapshotDiff.h"

#include "platform/BandScheduler.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace korvel::SnapshotDiff {

namespace {

using Elements = QList<KorvelElement>;

// Edited records compared or copied per call of a band thread.
constexpr size_t kChunk = 128;

// Copies the elements at `indices`, or shares the whole list when they are
// all of it, as when a drawing replaces another.
Elements pick(const Elements& elements, const QList<qsizetype>& indices)
{
    if (indices.size() == elements.size())
        return elements;
    Elements picked;
    picked.reserve(indices.size());
    for (qsizetype i : indices)
        picked.append(elements[i]);
    return picked;
}

// The common case: both lists hold the same ids at the same indices, apart
// from elements added or removed at the top. The lists are compared in place
// and only the ids that differ are looked up.
std::optional<ElementDelta> compareInPlace(const Elements& from, const Elements& to)
{
    const qsizetype common = std::min(from.size(), to.size());
    QList<qsizetype> differing;
    for (qsizetype i = 0; i < common; ++i) {
        if (from[i].id != to[i].id)
            return std::nullopt;
        if (!(from[i] == to[i]))
            differing.append(i);
    }
    ElementDelta delta;
    const bool shrank = from.size() > to.size();
    const Elements& longer = shrank ? from : to;
    if (differing.isEmpty() && longer.size() == common)
        return delta;

    // Where does each id that matters first occur among the shared indices?
    QSet<QString> wanted;
    for (qsizetype i : differing)
        wanted.insert(from[i].id);
    for (qsizetype i = common; i < longer.size(); ++i)
        wanted.insert(longer[i].id);
    const qsizetype scanEnd = longer.size() > common ? common : differing.last();
    QHash<QString, qsizetype> firstIndex;
    for (qsizetype i = 0; i < scanEnd; ++i) {
        const QString& id = from[i].id;
        if (wanted.contains(id) && !firstIndex.contains(id))
            firstIndex.insert(id, i);
    }

    delta.modifiedElements.reserve(differing.size());
    for (qsizetype i : differing)
        if (firstIndex.value(from[i].id, i) == i)
            delta.modifiedElements.append({from[i], to[i]});
    QList<qsizetype> tail;
    QSet<QString> seen;
    for (qsizetype i = common; i < longer.size(); ++i) {
        const QString& id = longer[i].id;
        if (firstIndex.contains(id))
            continue;
        tail.append(i);
        if (shrank && !seen.contains(id)) {
            seen.insert(id);
            delta.removedElementIds.append(id);
        }
    }
    if (shrank)
        delta.removedElements = pick(from, tail);
    else
        delta.addedElements = pick(to, tail);
    return delta;
}

QHash<QString, qsizetype> firstIndices(const Elements& elements)
{
    QHash<QString, qsizetype> index;
    index.reserve(elements.size());
    // Walking down lets the lowest index of a repeated id win.
    for (qsizetype i = elements.size() - 1; i >= 0; --i)
        index.insert(elements[i].id, i);
    return index;
}

ElementDelta compareById(const Elements& from, const Elements& to)
{
    const QHash<QString, qsizetype> fromIndex = firstIndices(from);
    const QHash<QString, qsizetype> toIndex = firstIndices(to);
    ElementDelta delta;
    QList<qsizetype> added;
    for (qsizetype i = 0; i < to.size(); ++i) {
        const KorvelElement& element = to[i];
        const qsizetype before = fromIndex.value(element.id, -1);
        if (before < 0)
            added.append(i);
        else if (toIndex.value(element.id) == i && !(from[before] == element))
            delta.modifiedElements.append({from[before], element});
    }
    QList<qsizetype> removed;
    QSet<QString> seen;
    for (qsizetype i = 0; i < from.size(); ++i) {
        const QString& id = from[i].id;
        if (toIndex.contains(id))
            continue;
        removed.append(i);
        if (!seen.contains(id)) {
            seen.insert(id);
            delta.removedElementIds.append(id);
        }
    }
    delta.addedElements = pick(to, added);
    delta.removedElements = pick(from, removed);
    return delta;
}

std::optional<Delta> deltaOf(ElementDelta elements, const Snapshot& from, const Snapshot& to)
{
    Delta delta;
    if (!elements.isEmpty())
        delta.parts.append(std::move(elements));
    if (from.selectedElementIds != to.selectedElementIds)
        delta.appStateChanges = Change<PartialAppState>{{from.selectedElementIds}, {to.selectedElementIds}};
    if (delta.parts.isEmpty() && !delta.appStateChanges)
        return std::nullopt;
    return delta;
}

} // namespace

std::optional<Delta> compute(const Snapshot& from, const Snapshot& to)
{
    std::optional<ElementDelta> elements = compareInPlace(from.elements, to.elements);
    if (!elements)
        elements = compareById(from.elements, to.elements);
    return deltaOf(std::move(*elements), from, to);
}

std::optional<Delta> advanceEdited(Snapshot& from, const Snapshot& to, const QList<qsizetype>& edited,
    const std::function<qsizetype(const QString&)>& firstIndexOf)
{
    if (to.elements.size() != from.elements.size()) {
        std::optional<Delta> delta = compute(from, to);
        from = to;
        return delta;
    }
    // Comparing and copying the records of a big edit is spread over all
    // cores: each index is edited once, so each call touches its own.
    KorvelElement* const before = from.elements.data();
    const KorvelElement* const after = to.elements.constData();
    const size_t count = size_t(edited.size());
    std::vector<char> differs(count);
    BandScheduler::forEach(count, kChunk, [&](size_t k) {
        const qsizetype i = edited[qsizetype(k)];
        differs[k] = !(before[i] == after[i]);
    });
    // Where each recorded change goes; a repeated id is stood for by its
    // first occurrence, as in the full comparison, and its other records
    // are only brought up to date.
    std::vector<qsizetype> slot(count, -1);
    qsizetype recorded = 0;
    for (size_t k = 0; k < count; ++k) {
        const qsizetype i = edited[qsizetype(k)];
        if (differs[k] && (!firstIndexOf || firstIndexOf(before[i].id) == i))
            slot[k] = recorded++;
    }
    // The records are made where they stay, each by the thread that
    // compares it: a big edit's records fill fresh memory, and its first
    // writes (the system clearing each new page) are spread over the
    // threads instead of all falling to this one.
    using Storage = QArrayDataPointer<Change<KorvelElement>>;
    Storage storage;
    if (recorded > 0)
        storage = Storage(QTypedArrayData<Change<KorvelElement>>::allocate(recorded), 0);
    Change<KorvelElement>* const changes = storage.data();
    BandScheduler::forEach(count, kChunk, [&](size_t k) {
        if (!differs[k])
            return;
        const qsizetype i = edited[qsizetype(k)];
        if (slot[k] >= 0)
            new (changes + slot[k]) Change<KorvelElement>{std::exchange(before[i], after[i]), after[i]};
        else
            before[i] = after[i];
    });
    // Every slot below `recorded` now holds a record.
    storage.size = recorded;
    ElementDelta elements;
    elements.modifiedElements = QList<Change<KorvelElement>>(std::move(storage));
    std::optional<Delta> delta = deltaOf(std::move(elements), from, to);
    from.selectedElementIds = to.selectedElementIds;
    return delta;
}

} // namespace korvel::SnapshotDiff
