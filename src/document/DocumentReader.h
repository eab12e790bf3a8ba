#pragma once

#include "document/KorvelFile.h"

#include <QByteArray>
#include <optional>

namespace korvel {

// Reads documents strictly: a missing required key, a value of the wrong JSON
// type, a fraction or an out-of-range number in an integer field, or an
// unknown enumeration value anywhere fails the whole read. Missing or null
// optional keys take their standard values; unknown keys are ignored.
namespace DocumentReader {

std::optional<KorvelFile> read(const QByteArray& bytes);
// A JSON array of element objects, by the same rules; one bad item fails all.
std::optional<QList<KorvelElement>> readElements(const QByteArray& bytes);
// A map of embedded files, as a document's "files" object; one bad record fails all.
std::optional<FileMap> readFiles(const QByteArray& bytes);

} // namespace DocumentReader
} // namespace korvel
