/*
 * Converts between document bytes and a window's scene and editor state. Exporting gathers both
 * into one KorvelFile for DocumentWriter; importing has DocumentReader parse the bytes and returns
 * the parts, leaving it to the caller to apply them.
 */
#include "editor/JSONExporter.h"

#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"

namespace korvel {

std::optional<QByteArray> JSONExporter::exportDocument(const Scene& scene, const AppState& appState)
{
    KorvelFile file;
    file.elements = scene.elements();
    // The window's canvas colour stays with the window; documents always
    // carry a white view background.
    file.appState.viewBackgroundColor = QStringLiteral("#ffffff");
    if (appState.gridEnabled())
        file.appState.gridSize = 20;
    // With no images the member stays unset, and importFile turns an unset one into an empty map.
    if (!appState.images().files().isEmpty())
        file.files = appState.images().files();
    return DocumentWriter::write(file);
}

std::optional<JSONExporter::ImportedDocument> JSONExporter::importFile(const QByteArray& bytes)
{
    std::optional<KorvelFile> file = DocumentReader::read(bytes);
    if (!file)
        return std::nullopt;
    return ImportedDocument{std::move(file->elements), std::move(file->appState), file->files.value_or(FileMap{})};
}

} // namespace korvel
