#include "editor/AtomicFile.h"

#include <QSaveFile>

namespace korvel::AtomicFile {

FileResult write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failure(file.errorString());
    // Small writes only reach the buffer, and commit() flushes it without
    // checking: a full disk or a size limit would then still move a cut-off
    // file into place. So the flush is made and checked here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileResult::failure(reason);
    }
    if (!file.commit())
        return FileResult::failure(file.errorString());
    return FileResult::success();
}

} // namespace korvel::AtomicFile
