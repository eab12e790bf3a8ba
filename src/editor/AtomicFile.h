#pragma once

#include "editor/FileResult.h"

#include <QByteArray>
#include <QString>

namespace korvel {

// Whole-file writes that never leave a half-written file behind.
namespace AtomicFile {

// Writes `bytes` to a temporary file beside `path` and moves it into place
// only once every byte is known to be on disk. On any failure the file that
// was at `path` is untouched and the result says why. A folder that cannot
// take the temporary file fails the write rather than writing in place.
FileResult write(const QString& path, const QByteArray& bytes);

} // namespace AtomicFile
} // namespace korvel
