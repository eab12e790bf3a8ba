#pragma once

#include "editor/FileResult.h"
#include "editor/JSONExporter.h"

#include <QString>
#include <optional>

namespace korvel {

class AppState;
class Scene;

// Documents as files: the reads and writes that the title bar, the File menu
// and the library share, each saying why it failed.
namespace DocumentFile {

// The document in the file at `path`; nothing when the file cannot be read
// or is not a readable document, with the reason in `result`.
std::optional<JSONExporter::ImportedDocument> read(const QString& path, FileResult& result);
// Writes the drawing's document to `path` atomically.
FileResult write(const Scene& scene, const AppState& appState, const QString& path);

} // namespace DocumentFile
} // namespace korvel
