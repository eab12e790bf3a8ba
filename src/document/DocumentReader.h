#pragma once

#include "document/KorvelFile.h"

#include <QByteArray>
#include <QJsonValue>
#include <optional>

namespace korvel {

// Reads documents strictly: a missing required key, a value of the wrong JSON
// type, a fraction or an out-of-range number in an integer field, or an
// unknown enumeration value anywhere fails the whole read. Missing or null
// optional keys take their standard values; unknown keys are ignored.
namespace DocumentReader {

std::optional<KorvelFile> read(const QByteArray& bytes);
// One element object, by the same rules.
std::optional<KorvelElement> readElement(const QJsonValue& value);

} // namespace DocumentReader
} // namespace korvel
