#pragma once

#include "document/KorvelElement.h"

#include <QList>
#include <QSet>
#include <QString>

namespace korvel {

// The scene's elements (soft-deleted ones included) and the selection at one
// moment. Both containers share storage with the lists they were taken from,
// so taking a snapshot copies nothing.
struct Snapshot {
    QList<KorvelElement> elements;
    QSet<QString> selectedElementIds;
};

} // namespace korvel
