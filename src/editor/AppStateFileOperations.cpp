#include "editor/AppState.h"

#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AtomicFile.h"
#include "editor/FileDialogs.h"
#include "editor/JSONExporter.h"
#include "render/PNGExporter.h"
#include "render/SVGExporter.h"

#include <QFile>
#include <QTimer>

namespace korvel {

namespace {

constexpr double kExportPadding = 20;
constexpr double kPNGScale = 2;

// The panel comes up after the command that asked for it has returned; a
// window closed meanwhile takes its panels with it.
void saveLater(FileDialogs& dialogs, const FileDialogRequest& request, const QByteArray& bytes)
{
    QTimer::singleShot(0, &dialogs, [&dialogs, request, bytes] {
        if (const std::optional<QString> path = dialogs.askSaveFile(request); path && !path->isEmpty())
            AtomicFile::write(*path, bytes);
    });
}

} // namespace

bool AppState::writeDocument(Scene& scene, const QString& path)
{
    m_images->retain(scene.elements());
    const std::optional<QByteArray> bytes = JSONExporter::exportDocument(scene, *this);
    return bytes && AtomicFile::write(path, *bytes);
}

void AppState::saveFile(Scene& scene, FileDialogs& dialogs)
{
    if (!m_currentFileURL) {
        saveFileAs(scene, dialogs);
        return;
    }
    if (writeDocument(scene, m_currentFileURL->toLocalFile()))
        setHasUnsavedChanges(false);
}

void AppState::saveFileAs(Scene& scene, FileDialogs& dialogs)
{
    const std::optional<QString> path =
        dialogs.askSaveFile(FileDialogRequest::saveDocument(QStringLiteral("Untitled.korvel")));
    if (!path || path->isEmpty())
        return;
    // Only a file that was written becomes the current one: otherwise the
    // title would read "All changes saved" and later saves would go to a
    // file that holds nothing.
    if (!writeDocument(scene, *path))
        return;
    setCurrentFileURL(QUrl::fromLocalFile(*path));
    setHasUnsavedChanges(false);
}

bool AppState::openFile(Scene& scene, FileDialogs& dialogs)
{
    const std::optional<QString> path = dialogs.askOpenFile(FileDialogRequest::openDocument());
    if (!path || path->isEmpty())
        return false;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::optional<JSONExporter::ImportedDocument> document = JSONExporter::importFile(file.readAll());
    if (!document)
        return false;
    scene.setElements(document->elements);
    m_images->replaceAll(document->files);
    setCurrentFileURL(QUrl::fromLocalFile(*path));
    setCustomDocumentName(std::nullopt);
    setHasUnsavedChanges(false);
    clearSelection();
    return true;
}

void AppState::exportPNG(const Scene& scene, FileDialogs& dialogs)
{
    const std::optional<QByteArray> png =
        PNGExporter::exportImage(scene, kPNGScale, kExportPadding, QColor(Qt::white), m_images);
    if (!png)
        return;
    saveLater(dialogs, FileDialogRequest::savePNG(QStringLiteral("drawing.png")), *png);
}

void AppState::exportSVG(const Scene& scene, FileDialogs& dialogs)
{
    const QString svg = SVGExporter::exportImage(scene, kExportPadding);
    saveLater(dialogs, FileDialogRequest::saveSVG(QStringLiteral("drawing.svg")), svg.toUtf8());
}

} // namespace korvel
