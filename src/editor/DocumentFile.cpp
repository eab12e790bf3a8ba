/*
 * Moves documents between disk and memory, leaving the format to JSONExporter and the replacing of
 * files to AtomicFile. Reading sets `result` on every path, so callers need not initialise it.
 */
#include "editor/DocumentFile.h"

#include "editor/AtomicFile.h"
#include "platform/FileBytes.h"

#include <QFile>

namespace korvel::DocumentFile {

std::optional<JSONExporter::ImportedDocument> read(const QString& path, FileResult& result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result = FileResult::failure(file.errorString());
        return std::nullopt;
    }
    FileBytes bytes;
    // The file's own error state is checked as well as the returned flag, before the bytes are
    // parsed.
    if (!bytes.read(file) || file.error() != QFileDevice::NoError) {
        result = FileResult::failure(file.errorString());
        return std::nullopt;
    }
    std::optional<JSONExporter::ImportedDocument> document = JSONExporter::importFile(bytes.bytes());
    result = document ? FileResult::success() : FileResult::notADrawing();
    return document;
}

FileResult write(const Scene& scene, const AppState& appState, const QString& path)
{
    // Exporting comes first, so a drawing that cannot be exported never touches `path`.
    const std::optional<QByteArray> bytes = JSONExporter::exportDocument(scene, appState);
    if (!bytes)
        return FileResult::unwritableDrawing();
    return AtomicFile::write(path, *bytes);
}

} // namespace korvel::DocumentFile
