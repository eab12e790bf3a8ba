#pragma once

#include "editor/Change.h"
#include "editor/ElementDelta.h"
#include "editor/PartialAppState.h"

#include <QList>
#include <optional>

namespace korvel {

// One undo entry. An entry made by merging captures keeps the element
// differences of each capture apart, oldest first: applying them one after
// the other (backwards for undo) is the only order that restores an element
// that two of the captures touched.
struct Delta {
    QList<ElementDelta> parts;
    // The selection before and after; only present when it changed.
    std::optional<Change<PartialAppState>> appStateChanges;

    // The whole entry's lists: the parts' lists one after the other.
    QList<KorvelElement> addedElements() const;
    QList<KorvelElement> removedElements() const;
    QStringList removedElementIds() const;
    QList<Change<KorvelElement>> modifiedElements() const;

    // One entry holding `older`'s parts and then `newer`'s; the selection
    // change is `newer`'s when it has one, otherwise `older`'s.
    static Delta merged(const Delta& older, const Delta& newer);
};

} // namespace korvel
