#pragma once

#include "document/KorvelElement.h"

#include <QHash>
#include <QList>

namespace korvel {

// Points the bindings of copied elements at the other copies: `newIds` maps
// each original id to its copy's id. A binding or bound entry naming an
// element that was not copied together with it is dropped, so a copy never
// stays tied to the originals.
void remapCopyBindings(QList<KorvelElement>& copies, const QHash<QString, QString>& newIds);

} // namespace korvel
