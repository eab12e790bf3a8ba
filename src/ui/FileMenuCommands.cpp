/*
 * Creates the File menu's actions and carries them out on whichever drawing window is active when
 * a command runs. The commands that touch files share one path: find the window, ask its dialogs
 * for a path, stop quietly if either is missing, then read or write and hand the result to report.
 * Opening does this inside a callback given to the window's openWith, whose return value says
 * whether the drawing was replaced. New Window is merely passed on as a signal.
 */
#include "ui/FileMenuCommands.h"

#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/AtomicFile.h"
#include "editor/DocumentFile.h"
#include "editor/DrawingExport.h"
#include "editor/FileDialogs.h"
#include "ui/ContentView.h"
#include "ui/FileFailureMessage.h"
#include "ui/FocusedValues.h"
#include "ui/MenuAction.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace korvel {

namespace {

// Looked up anew for each command, never stored. Null when no window of the application is active
// or the active one does not belong to a drawing window, so callers must check.
ContentView* activeWindow()
{
    return FocusedValues::windowOf(QApplication::activeWindow());
}

// A drawing that came from the menu is no longer the window's file: a later
// Save must not write it over the file the window showed before.
void detachFromFile(AppState& appState)
{
    appState.setCurrentFileURL(std::nullopt);
    appState.setCustomDocumentName(std::nullopt);
}

// Tells the user when what they asked for could not be done.
void report(ContentView& window, FileFailure::Action action, const QString& path, const FileResult& result)
{
    // Success is silent. Cancelling a panel never gets here, since the commands return before they
    // have a result.
    if (!result.ok())
        FileFailureMessage::show(&window, FileFailure{action, path, result.reason()});
}

} // namespace

// The lambda needs its explicit reference return type: without it the type would be deduced as a
// FileDialogs value instead of the window's own object.
FileMenuCommands::FileMenuCommands(QObject* parent)
    : FileMenuCommands([](ContentView& window) -> FileDialogs& { return window.fileDialogs(); }, parent)
{
}

// The function is kept and called each time a panel is needed, so it must not be empty: calling an
// empty std::function throws.
FileMenuCommands::FileMenuCommands(DialogsForWindow dialogsFor, QObject* parent)
    : QObject(parent)
    , m_dialogsFor(std::move(dialogsFor))
    , m_newDrawing(makeMenuAction(this, tr("New Drawing"), QKeySequence(Qt::CTRL | Qt::Key_N)))
    , m_newWindow(makeMenuAction(this, tr("New Window"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)))
    , m_open(makeMenuAction(this, tr("Open..."), QKeySequence(Qt::CTRL | Qt::Key_O)))
    , m_save(makeMenuAction(this, tr("Save..."), QKeySequence(Qt::CTRL | Qt::Key_S)))
    , m_exportPNG(makeMenuAction(this, tr("Export as PNG...")))
    , m_exportSVG(makeMenuAction(this, tr("Export as SVG...")))
    , m_exportKorvel(makeMenuAction(this, tr("Export as .korvel (JSON)...")))
{
    connect(m_newDrawing, &QAction::triggered, this, &FileMenuCommands::newDrawing);
    // Panels run an event loop of their own: they come up once the key or
    // click that asked for them has been handled, never inside its handler.
    connect(m_newWindow, &QAction::triggered, this, &FileMenuCommands::newWindowRequested);
    // A queued slot runs from the event loop after the trigger has returned, so the active window
    // is the one found at that moment, which may be none.
    connect(m_open, &QAction::triggered, this, &FileMenuCommands::openFile, Qt::QueuedConnection);
    connect(m_save, &QAction::triggered, this, &FileMenuCommands::saveFile, Qt::QueuedConnection);
    connect(m_exportPNG, &QAction::triggered, this, &FileMenuCommands::exportPNG, Qt::QueuedConnection);
    connect(m_exportSVG, &QAction::triggered, this, &FileMenuCommands::exportSVG, Qt::QueuedConnection);
    connect(m_exportKorvel, &QAction::triggered, this, &FileMenuCommands::exportKorvel, Qt::QueuedConnection);
}

void FileMenuCommands::addTo(QMenu& menu) const
{
    menu.addAction(m_newDrawing);
    menu.addAction(m_newWindow);
    menu.addAction(m_open);
    menu.addAction(m_save);
    menu.addSeparator();
    menu.addAction(m_exportPNG);
    menu.addAction(m_exportSVG);
    menu.addAction(m_exportKorvel);
}

void FileMenuCommands::newDrawing()
{
    if (ContentView* window = activeWindow())
        window->newDrawing();
}

void FileMenuCommands::openFile()
{
    ContentView* window = activeWindow();
    if (!window)
        return;
    // Returns true only after the drawing has been replaced. A cancelled panel and an unreadable
    // file both return false before this callback has changed the scene or the app state.
    window->openWith([this, window] {
        const auto path = m_dialogsFor(*window).askOpenFile(FileDialogRequest::openDocument());
        if (!path)
            return false;
        // Filled in by the read; its reason is what the user sees when no document comes back.
        FileResult result;
        const auto document = DocumentFile::read(*path, result);
        if (!document) {
            report(*window, FileFailure::Action::open, *path, result);
            return false;
        }
        // The document is complete in memory by now, so a file that fails to read cannot leave the
        // window with half a drawing.
        AppState& appState = window->appState();
        appState.replaceDrawing(window->scene(), document->elements, document->files);
        detachFromFile(appState);
        return true;
    });
}

void FileMenuCommands::saveFile()
{
    ContentView* window = activeWindow();
    if (!window)
        return;
    // The suggested name is fixed, whatever the drawing is called; exportKorvel is the command
    // that suggests the document's name.
    const auto path = m_dialogsFor(*window).askSaveFile(FileDialogRequest::saveDocument(QStringLiteral("Untitled.korvel")));
    if (!path)
        return;
    report(*window, FileFailure::Action::save, *path, DocumentFile::write(window->scene(), window->appState(), *path));
}

void FileMenuCommands::exportPNG()
{
    ContentView* window = activeWindow();
    if (!window)
        return;
    const auto path = m_dialogsFor(*window).askSaveFile(FileDialogRequest::savePNG(QStringLiteral("drawing.png")));
    if (!path)
        return;
    // One result serves two stages: if rendering yields no image, its failure stays here and
    // nothing is written; otherwise the outcome of the write replaces it.
    FileResult result;
    if (const auto png = DrawingExport::png(window->scene(), &window->appState().images(), result))
        result = AtomicFile::write(*path, *png);
    report(*window, FileFailure::Action::exportImage, *path, result);
}

void FileMenuCommands::exportSVG()
{
    ContentView* window = activeWindow();
    if (!window)
        return;
    const auto path = m_dialogsFor(*window).askSaveFile(FileDialogRequest::saveSVG(QStringLiteral("drawing.svg")));
    if (!path)
        return;
    // Unlike the PNG export, rendering has no result of its own here, so only a failed write can
    // be reported.
    report(*window, FileFailure::Action::exportImage, *path, AtomicFile::write(*path, DrawingExport::svg(window->scene())));
}

void FileMenuCommands::exportKorvel()
{
    ContentView* window = activeWindow();
    if (!window)
        return;
    // A document named "Plan" is offered as "Plan.korvel".
    const QString name = window->appState().documentName() + QStringLiteral(".korvel");
    const auto path = m_dialogsFor(*window).askSaveFile(FileDialogRequest::saveDocument(name));
    if (!path)
        return;
    // Writes the same document format as saveFile and is reported as a save, so the message reads
    // "Couldn't save" although the menu item says export.
    report(*window, FileFailure::Action::save, *path, DocumentFile::write(window->scene(), window->appState(), *path));
}

} // namespace korvel
