#include "ui/ContentView.h"

#include "account/AccountSession.h"
#include "account/AuthManager.h"
#include "canvas/CanvasView.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/DocumentStore.h"
#include "editor/History.h"
#include "editor/JSONExporter.h"
#include "platform/Clock.h"
#include "ui/LibraryGrid.h"
#include "ui/QtFileDialogs.h"
#include "ui/RelativeDate.h"
#include "ui/Sidebar.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>

namespace korvel {

namespace {

const QString kCanvas = QStringLiteral("Canvas");

} // namespace

ContentView::ContentView(const Preferences& preferences, AccountSession& account, DocumentStore& documents,
                         QWidget* parent)
    : ContentView(new AppState(preferences, account), preferences, documents, account.clock(), parent)
{
}

ContentView::ContentView(const Preferences& preferences, DocumentStore& documents, const Clock& clock,
                         QWidget* parent)
    : ContentView(new AppState(preferences), preferences, documents, clock, parent)
{
}

ContentView::ContentView(const Preferences& preferences, DocumentStore& documents, QWidget* parent)
    : ContentView(preferences, documents, Clock::system(), parent)
{
}

ContentView::ContentView(AppState* appState, const Preferences& preferences, DocumentStore& documents,
                         const Clock& clock, QWidget* parent)
    : QMainWindow(parent)
    , m_clock(clock)
    // Created in this order: the editor state, the drawing and its history,
    // then the window's place in the library.
    , m_appState(appState)
    , m_scene(new Scene(this))
    , m_history(new History(clock, this))
    , m_documents(documents)
    , m_fileDialogs(new QtFileDialogs(this))
{
    m_appState->setParent(this);
    setWindowTitle(QStringLiteral("Korvel"));

    auto* root = new QWidget;
    auto* columns = new QHBoxLayout(root);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    m_sidebar = new Sidebar(m_documents, *m_appState, preferences);
    columns->addWidget(m_sidebar);

    // Both pages stay alive: the canvas keeps its state over a trip to the
    // library.
    m_mainArea = new QStackedWidget;
    m_canvas = new CanvasView(*m_scene, *m_appState, *m_history);
    m_canvas->setFileDialogs(m_fileDialogs);
    m_canvasPage = m_canvas;
    m_mainArea->addWidget(m_canvasPage);
    m_libraryGrid = new LibraryGrid(m_documents, m_clock);
    m_mainArea->addWidget(m_libraryGrid);
    columns->addWidget(m_mainArea, 1);

    m_propertiesSlot = new QWidget;
    m_propertiesSlot->setFixedWidth(propertiesSlotWidth);
    auto* slotLayout = new QVBoxLayout(m_propertiesSlot);
    slotLayout->setContentsMargins(8, 8, 8, 8);
    columns->addWidget(m_propertiesSlot);
    setCentralWidget(root);

    m_sidebar->setSelectedItem(m_selectedNav);
    connect(m_sidebar, &Sidebar::navClicked, this, &ContentView::setSelectedNav);
    connect(m_sidebar, &Sidebar::newDrawingRequested, this, &ContentView::newDrawing);
    connect(m_sidebar, &Sidebar::openDocumentRequested, this, &ContentView::openDocument);
    connect(m_libraryGrid, &LibraryGrid::openRequested, this, &ContentView::openDocument);
    connect(m_libraryGrid, &LibraryGrid::newDrawingRequested, this, &ContentView::newDrawing);
    connect(m_libraryGrid, &LibraryGrid::deletedForever, this, [this](const QString& id) {
        if (m_currentDocId == id)
            setCurrentDocId(std::nullopt);
    });
    connect(m_appState, &AppState::showPropertiesPanelChanged, this, &ContentView::updatePropertiesSlot);
    updatePropertiesSlot();

    // The tool keys work from the start, before the first click.
    m_canvas->setFocus(Qt::OtherFocusReason);
}

ContentView::~ContentView() = default;

void ContentView::setSelectedNav(const QString& nav)
{
    if (nav == m_selectedNav) {
        // The sidebar writes the same title again; the window stays.
        return;
    }
    if (m_selectedNav == kCanvas)
        saveCurrentDrawing();
    m_selectedNav = nav;
    const bool onCanvas = nav == kCanvas;
    if (!onCanvas)
        m_libraryGrid->setSelectedNav(nav);
    m_mainArea->setCurrentWidget(onCanvas ? m_canvasPage : static_cast<QWidget*>(m_libraryGrid));
    m_sidebar->setSelectedItem(nav);
    updatePropertiesSlot();
    if (onCanvas)
        m_canvas->setFocus(Qt::OtherFocusReason);
    emit selectedNavChanged();
}

void ContentView::setCurrentDocId(const std::optional<QString>& id)
{
    if (m_currentDocId == id)
        return;
    m_currentDocId = id;
    emit currentDocIdChanged();
}

void ContentView::updatePropertiesSlot()
{
    m_propertiesSlot->setVisible(m_selectedNav == kCanvas && m_appState->showPropertiesPanel());
}

void ContentView::refreshUndoFlags()
{
    m_appState->setCanUndo(m_history->canUndo());
    m_appState->setCanRedo(m_history->canRedo());
}

void ContentView::saveToLibrary()
{
    if (m_scene->nonDeletedElements().isEmpty())
        return;
    setCurrentDocId(m_documents.save(*m_scene, *m_appState, m_currentDocId));
}

void ContentView::saveCurrentDrawing()
{
    // A text being typed belongs to the drawing: commit it before it is saved.
    if (m_canvas->textView())
        m_canvas->finishTextEditing();
    saveToLibrary();
}

void ContentView::newDrawing()
{
    saveCurrentDrawing();
    m_scene->setElements({});
    m_appState->images().clear();
    m_appState->setSelectedElementIds({});
    m_appState->setActiveTool(ToolType::select);
    m_appState->setCurrentFileURL(std::nullopt);
    m_appState->setCustomDocumentName(std::nullopt);
    m_appState->setHasUnsavedChanges(false);
    setCurrentDocId(std::nullopt);
    setSelectedNav(kCanvas);
}

void ContentView::openDocument(const DocumentMeta& doc)
{
    // Saved first: when `doc` is the drawing in the window, its edits are
    // what the file then holds.
    saveCurrentDrawing();
    QFile file(m_documents.drawingURL(doc.id).toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::optional<JSONExporter::ImportedDocument> document = JSONExporter::importFile(file.readAll());
    if (!document)
        return;
    m_scene->setElements(document->elements);
    m_appState->images().replaceAll(document->files);
    m_appState->setSelectedElementIds({});
    m_appState->setCustomDocumentName(doc.name);
    m_appState->setCurrentFileURL(std::nullopt);
    m_appState->setHasUnsavedChanges(false);
    setCurrentDocId(doc.id);
    m_appState->setActiveTool(ToolType::select);
    setSelectedNav(kCanvas);
    m_history->capture(*m_scene, *m_appState);
    refreshUndoFlags();
}

void ContentView::openWith(const std::function<bool()>& open)
{
    saveCurrentDrawing();
    if (open())
        setCurrentDocId(std::nullopt);
}

void ContentView::openFile()
{
    openWith([this] { return m_appState->openFile(*m_scene, *m_fileDialogs); });
}

QString ContentView::iconForNav(const QString& nav)
{
    if (nav == QLatin1String("All Drawings"))
        return QStringLiteral("doc.text");
    if (nav == QLatin1String("Recents"))
        return QStringLiteral("clock");
    if (nav == QLatin1String("Favorites"))
        return QStringLiteral("heart");
    if (nav == QLatin1String("Trash"))
        return QStringLiteral("trash");
    return QStringLiteral("folder");
}

QString ContentView::relativeDate(double time, double now)
{
    return RelativeDate::between(time, now).text();
}

void ContentView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The stored sign-in comes back now; the window does not wait for it.
    m_appState->auth().restore();
    // Posted, so that the window is on screen before any task begins.
    QTimer::singleShot(0, this, &ContentView::firstShown);
}

void ContentView::closeEvent(QCloseEvent* event)
{
    saveCurrentDrawing();
    QMainWindow::closeEvent(event);
}

} // namespace korvel
