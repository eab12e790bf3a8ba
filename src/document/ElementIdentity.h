#pragma once

#include <QString>

namespace korvel {

// A new random UUID in upper-case hyphenated form.
QString newElementId();

// Uniform over 1 ... 9223372036854775807, both ends included.
qint64 randomSeed();

} // namespace korvel
