/*
 * Holds what the windows share, such as the documents, the account and the menu commands, and
 * opens, orders and closes the windows. m_windows keeps them in the order they were opened;
 * m_recentWindows keeps the most recently activated one last, updated by eventFilter(). openLink()
 * offers sign-in callbacks to each window in turn and gives other links to the window in use.
 */
#include "app/PlumeboardApp.h"

#include "account/AuthManager.h"
#include "editor/DocumentStore.h"
#include "account/SecretStore.h"
#include "editor/AppState.h"
#include "platform/Clock.h"
#include "platform/Updater.h"
#include "ui/CheckForUpdatesView.h"
#include "ui/ContentView.h"
#include "ui/EditMenuCommands.h"
#include "ui/FileMenuCommands.h"
#include "ui/FocusedValues.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QScreen>

namespace korvel {

// Members are built in the order of their declaration, not of this list. m_account takes
// *m_secrets and m_checkForUpdates takes *m_updater, so those two must be declared earlier, and
// neither pointer may be null.
PlumeboardApp::PlumeboardApp(std::unique_ptr<Updater> updater, const Preferences& preferences,
                             const QString& libraryDir, std::unique_ptr<SecretStore> secrets, QObject* parent)
    : QObject(parent)
    , m_updater(std::move(updater))
    , m_preferences(preferences)
    , m_documents(new DocumentStore(libraryDir, Clock::system(), this))
    , m_secrets(std::move(secrets))
    , m_account(m_network, *m_secrets, Clock::system())
    , m_checkForUpdates(new CheckForUpdatesView(*m_updater, this))
    , m_fileCommands(new FileMenuCommands(this))
    , m_editCommands(new EditMenuCommands(this))
{
    connect(m_fileCommands, &FileMenuCommands::newWindowRequested, this, &PlumeboardApp::openWindow);
    // Whatever ends the run, no window's drawing is left unsaved.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PlumeboardApp::closeWindows);
}

// The windows have no parent and were handed references to members here, so they are deleted
// before those members go. The pointer of a window already gone is null, and deleting null does
// nothing.
PlumeboardApp::~PlumeboardApp()
{
    for (const QPointer<ContentView>& window : std::as_const(m_windows))
        delete window.data();
}

ContentView* PlumeboardApp::openWindow()
{
    auto* window = new ContentView(m_preferences, *m_documents, m_account);
    // A closed window deletes itself; its guarded pointer in m_windows then turns null and
    // windows() skips it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    installMenus(*window);
    window->resize(1280, 800);
    // On a screen with 1920 by 1080 available, the centres (959, 539) and (639, 399) put the top
    // left corner at (320, 140).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    m_windows.append(window);
    // Listed as the most recent before it is shown, so a link that arrives ahead of its first
    // activation finds it.
    m_recentWindows.append(window);
    window->installEventFilter(this);
    window->show();
    return window;
}

// Returns a fresh list, so a caller can close or open windows while walking it.
QList<ContentView*> PlumeboardApp::windows() const
{
    QList<ContentView*> open;
    for (const QPointer<ContentView>& window : m_windows)
        if (window)
            open.append(window);
    return open;
}

bool PlumeboardApp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (auto* window = qobject_cast<ContentView*>(watched)) {
            m_recentWindows.removeAll(window);
            m_recentWindows.append(window);
        }
    }
    // The filter only takes note of the activation; the window still gets the event.
    return QObject::eventFilter(watched, event);
}

void PlumeboardApp::raiseWindow()
{
    // Null entries have to go first, or last() could yield a window that no longer exists.
    m_recentWindows.removeAll(nullptr);
    bringToFront(m_recentWindows.isEmpty() ? *openWindow() : *m_recentWindows.last());
}

// Prefers the active window, then the most recently active one, and opens a new one only when none
// is left.
ContentView& PlumeboardApp::windowForLink()
{
    // A sheet or popover of a window counts as that window.
    if (ContentView* active = FocusedValues::windowOf(QApplication::activeWindow()))
        return *active;
    m_recentWindows.removeAll(nullptr);
    return m_recentWindows.isEmpty() ? *openWindow() : *m_recentWindows.last();
}

void PlumeboardApp::openLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (url.host() != QLatin1String("auth")) {
        ContentView& window = windowForLink();
        bringToFront(window);
        window.handleIncomingURL(link);
        return;
    }
    // The first window whose account claims the callback ends the search and comes to the front. A
    // callback that none claims is dropped without raising or opening a window.
    for (ContentView* window : windows()) {
        if (window->appState().auth().handleBrowserCallback(url)) {
            bringToFront(*window);
            return;
        }
    }
}

void PlumeboardApp::bringToFront(ContentView& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

void PlumeboardApp::closeWindows()
{
    for (ContentView* window : windows())
        if (window->isVisible())
            window->close();
}

// Each window has its own menu bar, while the command objects behind the menus are shared by them
// all.
void PlumeboardApp::installMenus(ContentView& window)
{
    m_fileCommands->addTo(*window.menuBar()->addMenu(tr("&File")));
    m_editCommands->addTo(*window.menuBar()->addMenu(tr("&Edit")));
    m_checkForUpdates->installInto(*window.menuBar());
}

} // namespace korvel
