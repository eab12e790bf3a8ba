#pragma once

#include "document/KorvelElement.h"

#include <QStringList>

namespace korvel::test {

// A rectangle with a readable id, so that expected lists are easy to write.
inline KorvelElement element(const QString& id, double x = 0)
{
    KorvelElement e = KorvelElement::newRectangle(QPointF(x, 0), QSizeF(10, 10));
    e.id = id;
    return e;
}

inline QStringList idsOf(const QList<KorvelElement>& elements)
{
    QStringList ids;
    for (const KorvelElement& e : elements)
        ids.append(e.id);
    return ids;
}

} // namespace korvel::test
