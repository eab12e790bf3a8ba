#pragma once

#include "editor/DocumentMeta.h"
#include "services/ShareService.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;

namespace korvel {

class AccountSession;
class AIFeatures;
class AIGenerationController;
class AIPromptSheet;
class AppState;
class CanvasScreen;
class CanvasView;
class Clock;
class DocumentStore;
class FileDialogs;
class History;
class LibraryGrid;
class LoginSheet;
class Preferences;
class PropertiesPanel;
class Scene;
class SharePopover;
class Sidebar;
class UpdatesService;

// The root of one window: the sidebar, the main area (the canvas, or the
// library grid on a library view) and the properties panel's place. It owns
// the window's model objects for the life of the window, shares the
// application's library, and carries the flows that tie the window's one
// drawing to the library. The menus reach the objects through FocusedValues.
//
// No drawing is ever replaced or closed unsaved: every flow that replaces
// the drawing, leaving the canvas and closing the window first save it to the
// library when it has elements that are not deleted.
class ContentView : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(QString selectedNav READ selectedNav WRITE setSelectedNav NOTIFY selectedNavChanged)
    Q_PROPERTY(std::optional<QString> currentDocId READ currentDocId NOTIFY currentDocIdChanged)
public:
    static constexpr int propertiesSlotWidth = 266;

    // `documents` is the application's library and `account` its shared
    // account ground (network, secrets, sign-out), both serving every window.
    ContentView(const Preferences& preferences, DocumentStore& documents, AccountSession& account,
                QWidget* parent = nullptr);
    // A window without the application (tests of the window): its account
    // gets a detached ground of its own; `clock` dates history steps and the
    // library cards.
    ContentView(const Preferences& preferences, DocumentStore& documents, const Clock& clock,
                QWidget* parent = nullptr);
    ContentView(const Preferences& preferences, DocumentStore& documents, QWidget* parent = nullptr);
    ~ContentView() override;

    AppState& appState() const { return *m_appState; }
    Scene& scene() const { return *m_scene; }
    History& history() const { return *m_history; }
    DocumentStore& documents() const { return m_documents; }
    // The window's open and save panels.
    FileDialogs& fileDialogs() const { return *m_fileDialogs; }
    CanvasView& canvas() const;
    CanvasScreen& canvasScreen() const { return *m_canvasScreen; }
    Sidebar& sidebar() const { return *m_sidebar; }
    LibraryGrid& libraryGrid() const { return *m_libraryGrid; }
    // The main area's page that shows the drawing.
    QWidget& canvasPage() const { return *m_canvasPage; }
    // Holds the properties panel: 266 wide, shown on the canvas while
    // AppState asks for the panel.
    QWidget& propertiesSlot() const { return *m_propertiesSlot; }
    PropertiesPanel& propertiesPanel() const { return *m_propertiesPanel; }

    // The library entry of the drawing in the window, if it has one.
    const std::optional<QString>& currentDocId() const { return m_currentDocId; }

    // "Canvas", "All Drawings", "Recents", "Favorites" or "Trash"; any title
    // but "Canvas" shows the library grid. Stepping from "Canvas" to a
    // library view saves the drawing to the library.
    const QString& selectedNav() const { return m_selectedNav; }
    void setSelectedNav(const QString& nav);

    // Writes the drawing into its library entry, or a new one, when it has
    // elements that are not deleted. Neither the unsaved flag nor the history
    // changes.
    void saveToLibrary();
    // Ends a text edit and saves the drawing to the library: what every flow
    // runs before it replaces the drawing.
    void saveCurrentDrawing();
    // Saves the drawing, then shows an empty one on the canvas that belongs
    // to no file and no library entry. View settings, style defaults and the
    // history stay.
    void newDrawing();
    // Saves the drawing, then shows the library drawing `doc` on the canvas
    // and records the replacement as one undo step. A file that cannot be
    // read as a document changes nothing.
    void openDocument(const DocumentMeta& doc);
    // Saves the drawing, then runs `open`, which replaces it from a file and
    // tells whether it did; an opened file belongs to no library entry.
    void openWith(const std::function<bool()>& open);
    // Asks for a document and opens it as the window's current file.
    void openFile();

    // The icon of a library view's empty state ("folder" for any other title).
    static QString iconForNav(const QString& nav);
    // How `time` lies from `now` (seconds since 1970), as "5 min. ago".
    static QString relativeDate(double time, double now);

    // The window's product news, fetched once when the window is first shown.
    UpdatesService& updates() const { return *m_updates; }
    AIGenerationController& aiGeneration() const { return *m_aiGeneration; }
    // The prompt sheet while AppState::showAIPrompt is set.
    AIPromptSheet* aiPromptSheet() const;

    // Every link the system delivers to the window: a "korvel://open" link
    // with an id opens that shared drawing; any other link is ignored.
    void handleIncomingURL(const QString& link);
    // Downloads the shared drawing and, when it arrives, saves the drawing
    // in the window to the library and shows the shared one on the canvas,
    // as one undo step. A failure is told in the share popover and changes
    // nothing. Each download applies its own reply: the later reply wins.
    void openSharedDrawing(const QString& id);
    // The outcome of the last share, or the failure of the last share or
    // shared-link opening.
    const std::optional<ShareService::ShareResult>& shareResult() const { return m_shareResult; }
    const std::optional<QString>& shareError() const { return m_shareError; }
    // The share popover while it is shown, and the share button's sign-in sheet.
    SharePopover* sharePopover() const;
    LoginSheet* shareLoginSheet() const;

signals:
    void selectedNavChanged();
    void currentDocIdChanged();
    // Once, after the window was first shown: the start of the window's
    // background tasks (the news feed). The account's restore starts on the
    // show itself.
    void firstShown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ContentView(AppState* appState, const Preferences& preferences, DocumentStore& documents, const Clock& clock, QWidget* parent);
    void setCurrentDocId(const std::optional<QString>& id);
    void refreshUndoFlags();
    void updatePropertiesSlot();
    // Opens or closes the prompt sheet as AppState::showAIPrompt says.
    void presentAIPrompt();
    // The title bar's Share, signed in and with no share under way.
    void shareDrawing();
    void setShareOutcome(const std::optional<ShareService::ShareResult>& result,
                         const std::optional<QString>& error);
    // Shows the share popover while it is asked for and the canvas is shown.
    void presentSharePopover();
    // Opens or closes the share sign-in sheet as the title bar asks.
    void presentShareLogin();

    const Clock& m_clock;
    AppState* m_appState;
    Scene* m_scene;
    History* m_history;
    DocumentStore& m_documents;
    std::optional<QString> m_currentDocId;
    QString m_selectedNav = QStringLiteral("Canvas");
    FileDialogs* m_fileDialogs;
    UpdatesService* m_updates;
    std::unique_ptr<AIFeatures> m_aiFeatures;
    AIGenerationController* m_aiGeneration;
    ShareService m_shareService;
    std::optional<ShareService::ShareResult> m_shareResult;
    std::optional<QString> m_shareError;
    QPointer<SharePopover> m_sharePopover;
    QPointer<LoginSheet> m_shareLogin;
    QPointer<AIPromptSheet> m_aiPromptSheet;
    bool m_shown = false;

    CanvasScreen* m_canvasScreen = nullptr;
    QWidget* m_canvasPage = nullptr;
    Sidebar* m_sidebar = nullptr;
    QStackedWidget* m_mainArea = nullptr;
    LibraryGrid* m_libraryGrid = nullptr;
    QWidget* m_propertiesSlot = nullptr;
    PropertiesPanel* m_propertiesPanel = nullptr;
};

} // namespace korvel
