#include "ui/FileMenuCommands.h"

#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/AtomicFile.h"
#include "editor/FileDialogs.h"
#include "editor/JSONExporter.h"
#include "render/PNGExporter.h"
#include "render/SVGExporter.h"
#include "ui/ContentView.h"
#include "ui/FocusedValues.h"
#include "ui/MenuAction.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>

namespace korvel {

namespace {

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

} // namespace

FileMenuCommands::FileMenuCommands(QObject* parent)
    : FileMenuCommands([](ContentView& window) -> FileDialogs& { return window.fileDialogs(); }, parent)
{
}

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
    connect(m_newWindow, &QAction::triggered, this, &FileMenuCommands::newWindowRequested);
    connect(m_open, &QAction::triggered, this, &FileMenuCommands::openFile);
    connect(m_save, &QAction::triggered, this, &FileMenuCommands::saveFile);
    connect(m_exportPNG, &QAction::triggered, this, &FileMenuCommands::exportPNG);
    connect(m_exportSVG, &QAction::triggered, this, &FileMenuCommands::exportSVG);
    connect(m_exportKorvel, &QAction::triggered, this, &FileMenuCommands::exportKorvel);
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
    window->openWith([this, window] {
        const auto path = m_dialogsFor(*window).askOpenFile(FileDialogRequest::openDocument());
        if (!path)
            return false;
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const auto document = JSONExporter::importFile(file.readAll());
        if (!document)
            return false;
        AppState& appState = window->appState();
        window->scene().setElements(document->elements);
        appState.images().replaceAll(document->files);
        appState.setSelectedElementIds({});
        detachFromFile(appState);
        return true;
    });
}

void FileMenuCommands::saveFile()
{
    ContentView* window = activeWindow();
    if (!window)
        return;
    const auto path = m_dialogsFor(*window).askSaveFile(FileDialogRequest::saveDocument(QStringLiteral("Untitled.korvel")));
    if (!path)
        return;
    if (const auto bytes = JSONExporter::exportDocument(window->scene(), window->appState()))
        AtomicFile::write(*path, *bytes);
}

void FileMenuCommands::exportPNG()
{
    ContentView* window = activeWindow();
    if (!window)
        return;
    const auto path = m_dialogsFor(*window).askSaveFile(FileDialogRequest::savePNG(QStringLiteral("drawing.png")));
    if (!path)
        return;
    const auto png = PNGExporter::exportImage(window->scene(), 2, 20, Qt::white, &window->appState().images());
    if (png)
        AtomicFile::write(*path, *png);
}

void FileMenuCommands::exportSVG()
{
    ContentView* window = activeWindow();
    if (!window)
        return;
    const auto path = m_dialogsFor(*window).askSaveFile(FileDialogRequest::saveSVG(QStringLiteral("drawing.svg")));
    if (!path)
        return;
    AtomicFile::write(*path, SVGExporter::exportImage(window->scene(), 20).toUtf8());
}

void FileMenuCommands::exportKorvel()
{
    ContentView* window = activeWindow();
    if (!window)
        return;
    const QString name = window->appState().documentName() + QStringLiteral(".korvel");
    const auto path = m_dialogsFor(*window).askSaveFile(FileDialogRequest::saveDocument(name));
    if (!path)
        return;
    if (const auto bytes = JSONExporter::exportDocument(window->scene(), window->appState()))
        AtomicFile::write(*path, *bytes);
}

} // namespace korvel
