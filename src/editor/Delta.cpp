/*
 * Presents the separate parts of an undo entry as whole lists, and merges two entries by chaining
 * their parts. The four getters share one helper, which takes a pointer to the list member it
 * should collect.
 */
#include "editor/Delta.h"

namespace korvel {

namespace {

template <typename Item>
QList<Item> joined(const QList<ElementDelta>& parts, QList<Item> ElementDelta::*list)
{
    // A single part hands out its own list without copying it.
    if (parts.size() == 1)
        return parts.first().*list;
    // Nothing is deduplicated: an element modified in two parts appears twice, oldest part first.
    // With no parts the list is empty.
    QList<Item> result;
    for (const ElementDelta& part : parts)
        result.append(part.*list);
    return result;
}

} // namespace

QList<KorvelElement> Delta::addedElements() const
{
    return joined(parts, &ElementDelta::addedElements);
}

QList<KorvelElement> Delta::removedElements() const
{
    return joined(parts, &ElementDelta::removedElements);
}

QStringList Delta::removedElementIds() const
{
    return joined(parts, &ElementDelta::removedElementIds);
}

QList<Change<KorvelElement>> Delta::modifiedElements() const
{
    return joined(parts, &ElementDelta::modifiedElements);
}

Delta Delta::merged(const Delta& older, const Delta& newer)
{
    Delta result;
    result.parts = older.parts + newer.parts;
    result.appStateChanges = newer.appStateChanges ? newer.appStateChanges : older.appStateChanges;
    return result;
}

} // namespace korvel
