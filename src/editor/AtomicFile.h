#pragma once

#include <QByteArray>
#include <QString>

namespace korvel {

// Whole-file writes that never leave a half-written file behind.
namespace AtomicFile {

// Writes `bytes` to a temporary file beside `path` and moves it into place
// only once it is complete. False when any step fails; the file that was at
// `path` is then untouched. A folder that cannot take the temporary file
// fails the write rather than writing in place.
bool write(const QString& path, const QByteArray& bytes);

} // namespace AtomicFile
} // namespace korvel
