#pragma once

#include "document/KorvelElement.h"

#include <QHash>
#include <QList>
#include <QString>

namespace korvel {

// Ties elements copied together to each other's copies: `copyIdBySourceId`
// maps the id of every copied source to the id of its copy. A start or end
// binding or a bound-element entry that names an element outside the copied
// set is dropped, so that a copy never stays tied to the elements it was made
// from (the line tool would otherwise pull a copied arrow back onto them).
void remapCopiedBindings(QList<KorvelElement>& copies, const QHash<QString, QString>& copyIdBySourceId);

} // namespace korvel
