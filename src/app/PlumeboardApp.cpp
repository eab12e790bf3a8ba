#include "app/PlumeboardApp.h"

#include "account/AuthManager.h"
#include "account/SecretStore.h"
#include "editor/AppState.h"
#include "editor/DocumentStore.h"
#include "platform/Clock.h"
#include "platform/Updater.h"
#include "ui/CheckForUpdatesView.h"
#include "ui/ContentView.h"
#include "ui/EditMenuCommands.h"
#include "ui/FileMenuCommands.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>

namespace korvel {

PlumeboardApp::PlumeboardApp(std::unique_ptr<Updater> updater, const Preferences& preferences,
                             std::unique_ptr<SecretStore> secrets, const QString& libraryDir, QObject* parent)
    : QObject(parent)
    , m_updater(std::move(updater))
    , m_preferences(preferences)
    , m_secrets(std::move(secrets))
    , m_account(m_network, *m_secrets, Clock::system())
    , m_documents(new DocumentStore(libraryDir, Clock::system(), this))
    , m_checkForUpdates(new CheckForUpdatesView(*m_updater, this))
    , m_fileCommands(new FileMenuCommands(this))
    , m_editCommands(new EditMenuCommands(this))
{
    connect(m_fileCommands, &FileMenuCommands::newWindowRequested, this, &PlumeboardApp::openWindow);
    // Whatever ends the run, no window's drawing is left unsaved.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PlumeboardApp::closeWindows);
}

PlumeboardApp::~PlumeboardApp()
{
    for (const QPointer<ContentView>& window : std::as_const(m_windows))
        delete window.data();
}

ContentView* PlumeboardApp::openWindow()
{
    auto* window = new ContentView(m_preferences, m_account, *m_documents);
    window->setAttribute(Qt::WA_DeleteOnClose);
    installMenus(*window);
    window->resize(1280, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    m_windows.append(window);
    window->show();
    return window;
}

QList<ContentView*> PlumeboardApp::windows() const
{
    QList<ContentView*> open;
    for (const QPointer<ContentView>& window : m_windows)
        if (window)
            open.append(window);
    return open;
}

void PlumeboardApp::raiseWindow()
{
    const QList<ContentView*> open = windows();
    bringToFront(open.isEmpty() ? *openWindow() : *open.last());
}

void PlumeboardApp::openLink(const QUrl& link)
{
    if (link.host() != QLatin1String("auth")) {
        raiseWindow();
        return;
    }
    for (ContentView* window : windows()) {
        if (window->appState().auth().handleBrowserCallback(link)) {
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

void PlumeboardApp::installMenus(ContentView& window)
{
    m_fileCommands->addTo(*window.menuBar()->addMenu(tr("&File")));
    m_editCommands->addTo(*window.menuBar()->addMenu(tr("&Edit")));
    m_checkForUpdates->installInto(*window.menuBar());
}

} // namespace korvel
