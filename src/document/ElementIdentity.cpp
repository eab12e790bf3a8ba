#include "document/ElementIdentity.h"

#include <QRandomGenerator>
#include <QUuid>

namespace korvel {

QString newElementId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

qint64 randomSeed()
{
    // The top 63 bits are uniform over 0 ... 2^63 - 1; zero is drawn again.
    for (;;) {
        const auto value = qint64(QRandomGenerator::global()->generate64() >> 1);
        if (value != 0)
            return value;
    }
}

} // namespace korvel
