#pragma once

#include "document/KorvelElement.h"
#include "editor/Change.h"

#include <QList>
#include <QStringList>

namespace korvel {

// How the elements differ between two snapshots taken one capture apart.
struct ElementDelta {
    // Elements whose id is new, in the newer snapshot's order.
    QList<KorvelElement> addedElements;
    // Elements whose id has gone, as they were, in the older snapshot's order.
    QList<KorvelElement> removedElements;
    // The ids of `removedElements`, each once.
    QStringList removedElementIds;
    // Elements kept under one id whose records differ, before and after.
    QList<Change<KorvelElement>> modifiedElements;

    bool isEmpty() const
    {
        return addedElements.isEmpty() && removedElementIds.isEmpty() && modifiedElements.isEmpty();
    }
};

} // namespace korvel
