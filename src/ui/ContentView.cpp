/*
 * The main window: it joins the sidebar, the canvas and library pages and the properties column,
 * and moves drawings between the scene, the library and files. Signals from the sidebar, library
 * grid and title bar arrive at its slots, which share the scene, the app state and the current
 * document id. That id ties the scene to its library entry, so it has to change together with the
 * scene's content. Actions that replace or leave the drawing save it first, while the id still
 * belongs to it.
 */
#include "ui/ContentView.h"

#include "account/AISettings.h"
#include "account/AccountSession.h"
#include "account/AuthManager.h"
#include "canvas/CanvasView.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/DocumentFile.h"
#include "editor/DocumentStore.h"
#include "editor/History.h"
#include "platform/Clock.h"
#include "ui/CanvasScreen.h"
#include "ui/FileFailureMessage.h"
#include "ui/IconButton.h"
#include "ui/LibraryGrid.h"
#include "ui/PropertiesPanel.h"
#include "services/AIFeatures.h"
#include "services/AIGenerationController.h"
#include "services/UpdatesService.h"
#include "ui/AIPromptSheet.h"
#include "ui/KeyWindow.h"
#include "ui/QtFileDialogs.h"
#include "ui/RelativeDate.h"
#include "ui/Sidebar.h"
#include "ui/TitleBar.h"
#include "ui/WhatsNewPopover.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>

namespace korvel {

namespace {

const QString kCanvas = QStringLiteral("Canvas");

} // namespace

ContentView::ContentView(const Preferences& preferences, DocumentStore& documents, AccountSession& account,
                         QWidget* parent)
    : ContentView(new AppState(preferences, account), preferences, documents, Clock::system(), parent)
{
}

// The app state is built without an account session here; the clock is passed on to the history
// and the library grid.
ContentView::ContentView(const Preferences& preferences, DocumentStore& documents, const Clock& clock,
                         QWidget* parent)
    : ContentView(new AppState(preferences), preferences, documents, clock, parent)
{
}

ContentView::ContentView(const Preferences& preferences, DocumentStore& documents, QWidget* parent)
    : ContentView(preferences, documents, Clock::system(), parent)
{
}

// The other constructors all end here. They create the app state before the window's base exists,
// so it arrives without a parent and the body takes ownership of it.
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
    // The news always comes from the built-in backend, never the override.
    , m_updates(new UpdatesService(m_appState->auth().session().network(), preferences, AISettings::defaultBaseURL(),
                                   this))
    , m_aiFeatures(std::make_unique<AIFeatures>(m_appState->auth().session().network()))
    , m_aiGeneration(new AIGenerationController(*m_appState, *m_scene, *m_history, *m_aiFeatures,
                                                keyWindowContentSize, this))
    , m_shareService(m_appState->auth().session().network())
{
    m_appState->setParent(this);
    connect(m_appState, &AppState::showAIPromptChanged, this, &ContentView::presentAIPrompt);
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
    m_canvasScreen = new CanvasScreen(*m_scene, *m_appState, *m_history, *m_fileDialogs);
    m_canvasPage = m_canvasScreen;
    m_mainArea->addWidget(m_canvasPage);
    m_libraryGrid = new LibraryGrid(m_documents, m_clock);
    m_mainArea->addWidget(m_libraryGrid);
    columns->addWidget(m_mainArea, 1);

    // The slot holds the panel with its margins, so hiding the slot removes the whole fixed-width
    // column and the main area takes the room.
    m_propertiesSlot = new QWidget;
    m_propertiesSlot->setFixedWidth(propertiesSlotWidth);
    auto* slotLayout = new QVBoxLayout(m_propertiesSlot);
    slotLayout->setContentsMargins(8, 8, 8, 8);
    m_propertiesPanel = new PropertiesPanel(*m_appState, *m_scene, *m_history);
    slotLayout->addWidget(m_propertiesPanel);
    columns->addWidget(m_propertiesSlot);
    setCentralWidget(root);

    m_sidebar->setSelectedItem(m_selectedNav);
    connect(m_sidebar, &Sidebar::navClicked, this, &ContentView::setSelectedNav);
    connect(m_sidebar, &Sidebar::newDrawingRequested, this, &ContentView::newDrawing);
    connect(m_sidebar, &Sidebar::openDocumentRequested, this, &ContentView::openDocument);
    connect(m_libraryGrid, &LibraryGrid::openRequested, this, &ContentView::openDocument);
    connect(m_libraryGrid, &LibraryGrid::newDrawingRequested, this, &ContentView::newDrawing);
    connect(m_libraryGrid, &LibraryGrid::deletedForever, this, [this](const QString& id) {
        // The entry is gone from the library, so its id is dropped and a later save does not pass
        // it on. The scene itself is left as it is.
        if (m_currentDocId == id)
            setCurrentDocId(std::nullopt);
    });
    connect(m_appState, &AppState::showPropertiesPanelChanged, this, &ContentView::updatePropertiesSlot);
    // The signal reports only later changes, so the starting visibility is set by hand.
    updatePropertiesSlot();

    TitleBar* titleBar = m_canvasScreen->titleBar();
    connect(titleBar, &TitleBar::newDrawingRequested, this, &ContentView::newDrawing);
    connect(titleBar, &TitleBar::saveToLibraryRequested, this, &ContentView::saveToLibrary);
    connect(titleBar, &TitleBar::openRequested, this, &ContentView::openFile);
    // The bell: its dot shows unseen news; opening it shows the feed and
    // counts its entries as seen.
    const auto refreshBell = [this, titleBar] { titleBar->setHasUnseenNews(m_updates->hasUnseen()); };
    connect(m_updates, &UpdatesService::latestIdChanged, titleBar, refreshBell);
    connect(titleBar, &TitleBar::whatsNewOpened, this, [this, titleBar, refreshBell] {
        // Marked as seen before the dot is read again, or the bell would keep its dot while the
        // feed is open.
        m_updates->markSeen();
        refreshBell();
        auto* popover = new WhatsNewPopover(*m_updates, UrlOpener::standard(), this);
        popover->setAttribute(Qt::WA_DeleteOnClose);
        // The title bar's flag follows the popover's life, however it gets closed. With the title
        // bar as context, the connection ends if the title bar is destroyed first.
        connect(popover, &QObject::destroyed, titleBar, [titleBar] { titleBar->setShowWhatsNew(false); });
        popover->popUp(titleBar, titleBar->itemRect(TitleBar::Item::Bell));
    });
    connect(titleBar, &TitleBar::shareRequested, this, &ContentView::shareDrawing);
    connect(titleBar, &TitleBar::showShareSheetChanged, this, &ContentView::presentSharePopover);
    connect(titleBar, &TitleBar::showShareLoginChanged, this, &ContentView::presentShareLogin);
    connect(this, &ContentView::selectedNavChanged, this, &ContentView::presentSharePopover);
    connect(m_appState, &AppState::fileOperationFailed, this,
            [this](const FileFailure& failure) { FileFailureMessage::show(this, failure); });

    // The tool keys work from the start, before the first click.
    canvas().setFocus(Qt::OtherFocusReason);
}

CanvasView& ContentView::canvas() const
{
    return *m_canvasScreen->canvas();
}

// Members such as m_aiFeatures are destroyed before the QObject base deletes the window's
// children. Left to its parent, the controller would outlive the client it refers to.
ContentView::~ContentView()
{
    // The generations go before the client they run on.
    delete m_aiGeneration;
}

AIPromptSheet* ContentView::aiPromptSheet() const
{
    return m_aiPromptSheet;
}

// Follows the flag both ways: false closes an open sheet, true opens one unless one is already up.
// When the user dismisses the sheet, its finished signal clears the flag, so the next request
// counts as a change again.
void ContentView::presentAIPrompt()
{
    if (!m_appState->showAIPrompt()) {
        if (m_aiPromptSheet)
            m_aiPromptSheet->close();
        return;
    }
    if (m_aiPromptSheet)
        return;
    // Built afresh for each presentation: empty prompt, no messages.
    m_aiPromptSheet = new AIPromptSheet(*m_appState, *m_aiGeneration, this);
    m_aiPromptSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_aiPromptSheet, &QDialog::finished, this, [this] { m_appState->setShowAIPrompt(false); });
    m_aiPromptSheet->open();
}

void ContentView::setSelectedNav(const QString& nav)
{
    if (nav == m_selectedNav) {
        // The sidebar writes the same title again; the window stays.
        return;
    }
    // Only leaving the canvas saves. This must run while m_selectedNav still names the old page.
    if (m_selectedNav == kCanvas)
        saveCurrentDrawing();
    // Set before updatePropertiesSlot, which reads it to decide whether the column shows.
    m_selectedNav = nav;
    const bool onCanvas = nav == kCanvas;
    // The grid gets its new section before it is brought to the front. It is not told about the
    // canvas, so it keeps the last library section.
    if (!onCanvas)
        m_libraryGrid->setSelectedNav(nav);
    m_mainArea->setCurrentWidget(onCanvas ? m_canvasPage : static_cast<QWidget*>(m_libraryGrid));
    m_sidebar->setSelectedItem(nav);
    updatePropertiesSlot();
    if (onCanvas)
        canvas().setFocus(Qt::OtherFocusReason);
    // Emitted last, so that listeners find the page, the sidebar and the properties column already
    // switched.
    emit selectedNavChanged();
}

void ContentView::setCurrentDocId(const std::optional<QString>& id)
{
    // Two empty ids compare equal, so clearing an id that is already clear emits nothing.
    if (m_currentDocId == id)
        return;
    m_currentDocId = id;
    emit currentDocIdChanged();
}

void ContentView::updatePropertiesSlot()
{
    // Needs both the canvas page and the user's setting, so a trip to the library hides the column
    // without changing the setting.
    m_propertiesSlot->setVisible(m_selectedNav == kCanvas && m_appState->showPropertiesPanel());
}

// Copies the history's state into the app state; openDocument calls it after its capture, when the
// answers may have changed.
void ContentView::refreshUndoFlags()
{
    m_appState->setCanUndo(m_history->canUndo());
    m_appState->setCanRedo(m_history->canRedo());
}

void ContentView::saveToLibrary()
{
    // Elements marked deleted do not count, so a blank or fully erased drawing adds nothing to the
    // library and leaves an existing entry as it was.
    if (m_scene->nonDeletedElements().isEmpty())
        return;
    FileResult result;
    // The id the store returns becomes the current one, so the next save passes it back instead of
    // an empty id.
    setCurrentDocId(m_documents.save(*m_scene, *m_appState, m_currentDocId, &result));
    if (!result.ok())
        FileFailureMessage::show(this, {FileFailure::Action::save, m_appState->documentName(), result.reason()});
}

// Runs before the drawing is replaced, left for another page or closed with the window.
void ContentView::saveCurrentDrawing()
{
    // A text being typed belongs to the drawing: commit it before it is saved.
    if (canvas().textView())
        canvas().finishTextEditing();
    saveToLibrary();
}

void ContentView::newDrawing()
{
    // Must come before the scene is emptied and the id cleared, as the save uses both.
    saveCurrentDrawing();
    m_appState->replaceDrawing(*m_scene, {}, {});
    m_appState->setActiveTool(ToolType::select);
    m_appState->setCurrentFileURL(std::nullopt);
    m_appState->setCustomDocumentName(std::nullopt);
    m_appState->setHasUnsavedChanges(false);
    setCurrentDocId(std::nullopt);
    // Causes no second save: on the canvas it returns early, and from a library page the drawing
    // is not being left.
    setSelectedNav(kCanvas);
}

void ContentView::openDocument(const DocumentMeta& doc)
{
    // Saved first: when `doc` is the drawing in the window, its edits are
    // what the file then holds.
    saveCurrentDrawing();
    FileResult result;
    const auto document = DocumentFile::read(m_documents.drawingURL(doc.id).toLocalFile(), result);
    // An unreadable file ends the call before anything is replaced, so the window keeps its
    // drawing, id and page.
    if (!document)
        return;
    m_appState->replaceDrawing(*m_scene, document->elements, document->files);
    // The name comes from the library entry, not from the file's content.
    m_appState->setCustomDocumentName(doc.name);
    m_appState->setCurrentFileURL(std::nullopt);
    m_appState->setHasUnsavedChanges(false);
    setCurrentDocId(doc.id);
    m_appState->setActiveTool(ToolType::select);
    setSelectedNav(kCanvas);
    // Captured once the loaded drawing and its state are in place, so the history records the
    // opened document and not the one before it.
    m_history->capture(*m_scene, *m_appState);
    refreshUndoFlags();
}

// `open` replaces the drawing and returns whether it did. The save comes first, even if the user
// then cancels. The id is dropped only on success, because the new content does not belong to the
// old library entry; on false the old drawing keeps its id.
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
    // Every other title, such as a folder's name, gets the folder icon.
    return QStringLiteral("folder");
}

QString ContentView::relativeDate(double time, double now)
{
    return RelativeDate::between(time, now).text();
}

void ContentView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window gets a show event each time it is shown again, so the flag limits the start-up
    // tasks to the first.
    if (m_shown)
        return;
    m_shown = true;
    // Posted, so that the window is on screen before any task begins; the
    // window waits for none of them.
    QTimer::singleShot(0, this, [this] {
        m_appState->auth().restore();
        m_updates->refresh();
        emit firstShown();
    });
}

void ContentView::closeEvent(QCloseEvent* event)
{
    // Saved while the canvas and scene still exist, and before the base class handles the close.
    saveCurrentDrawing();
    QMainWindow::closeEvent(event);
}

} // namespace korvel
