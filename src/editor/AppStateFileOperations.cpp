/*
 * Carries the drawing between the scene and files: a panel gives a path, the document or image is
 * written or read there, and the FileResult goes to reportFailure(). The current file and the
 * unsaved flag change only after a success. Saving is done within the call, while an export is
 * rendered at once and asks for its path later from the event loop.
 */
#include "editor/AppState.h"

#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AtomicFile.h"
#include "editor/DocumentFile.h"
#include "editor/DrawingExport.h"
#include "editor/FileDialogs.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace korvel {

// Callers may pass a successful result too; it is ignored here, so they need no test of their own.
void AppState::reportFailure(FileFailure::Action action, const QString& path, const FileResult& result)
{
    if (!result.ok())
        emit fileOperationFailed(FileFailure{action, path, result.reason()});
}

// The panel comes up after the command that asked for it has returned; a
// window closed meanwhile takes its panels with it.
void AppState::exportLater(FileDialogs& dialogs, const FileDialogRequest& request, const QByteArray& bytes)
{
    // With `dialogs` as the timer's context, the call is dropped if that object dies first, which
    // keeps the captured reference valid. The request and bytes are captured as copies because the
    // caller's are gone by then. The QPointer covers a window destroyed before or during the
    // panel: the file is still written, but no failure is emitted.
    QTimer::singleShot(0, &dialogs, [&dialogs, request, bytes, self = QPointer<AppState>(this)] {
        const std::optional<QString> path = dialogs.askSaveFile(request);
        if (!path || path->isEmpty())
            return;
        const FileResult result = AtomicFile::write(*path, bytes);
        if (self)
            self->reportFailure(FileFailure::Action::exportImage, *path, result);
    });
}

FileResult AppState::writeDocument(Scene& scene, const QString& path)
{
    // Pruned before writing, so the file leaves out images no element names. The store stays
    // pruned even if the write fails.
    m_images->retain(scene.elements());
    return DocumentFile::write(scene, *this, path);
}

void AppState::saveFile(Scene& scene, FileDialogs& dialogs)
{
    // saveFileAs() reports its own failure and clears the flag itself, so nothing is left to do
    // here.
    if (!m_currentFileURL) {
        saveFileAs(scene, dialogs);
        return;
    }
    const QString path = m_currentFileURL->toLocalFile();
    const FileResult result = writeDocument(scene, path);
    if (result.ok())
        setHasUnsavedChanges(false);
    reportFailure(FileFailure::Action::save, path, result);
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
    const FileResult result = writeDocument(scene, *path);
    if (result.ok()) {
        // A custom name is kept, so documentName() goes on showing it after this; openFile()
        // clears it instead.
        setCurrentFileURL(QUrl::fromLocalFile(*path));
        setHasUnsavedChanges(false);
    }
    reportFailure(FileFailure::Action::save, *path, result);
}

bool AppState::openFile(Scene& scene, FileDialogs& dialogs)
{
    const std::optional<QString> path = dialogs.askOpenFile(FileDialogRequest::openDocument());
    if (!path || path->isEmpty())
        return false;
    FileResult result;
    std::optional<JSONExporter::ImportedDocument> document = DocumentFile::read(*path, result);
    // Leaves before anything is touched, so the drawing, its file and its flags stay as they were.
    if (!document) {
        reportFailure(FileFailure::Action::open, *path, result);
        return false;
    }
    replaceDrawing(scene, document->elements, document->files);
    setCurrentFileURL(QUrl::fromLocalFile(*path));
    setCustomDocumentName(std::nullopt);
    // Cleared last, so that a listener which sets the flag during the replacement does not leave
    // the opened document marked as changed.
    setHasUnsavedChanges(false);
    return true;
}

void AppState::replaceDrawing(Scene& scene, const QList<KorvelElement>& elements, const FileMap& files)
{
    scene.setElements(elements);
    m_images->replaceAll(files);
    clearSelection();
    // Emitted once elements, images and selection are all in place, so listeners see the new
    // drawing whole.
    emit drawingReplaced();
}

void AppState::exportPNG(const Scene& scene, FileDialogs& dialogs)
{
    const FileDialogRequest request = FileDialogRequest::savePNG(QStringLiteral("drawing.png"));
    FileResult result;
    const std::optional<QByteArray> png = DrawingExport::png(scene, m_images, result);
    if (!png) {
        // No path has been asked for yet, so the failure carries the proposed name "drawing.png".
        reportFailure(FileFailure::Action::exportImage, request.proposedName, result);
        return;
    }
    exportLater(dialogs, request, *png);
}

void AppState::exportSVG(const Scene& scene, FileDialogs& dialogs)
{
    exportLater(dialogs, FileDialogRequest::saveSVG(QStringLiteral("drawing.svg")), DrawingExport::svg(scene));
}

} // namespace korvel
