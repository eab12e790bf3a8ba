#pragma once

#include "account/AccountSession.h"
#include "platform/Preferences.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <memory>

namespace korvel {

class CheckForUpdatesView;
class ContentView;
class DocumentStore;
class EditMenuCommands;
class FileMenuCommands;
class SecretStore;
class Updater;

// The application: the one updater, library, network access manager and
// secret store, for the whole run, and the windows, each with its own drawing
// and editor state. Every window shows the same library, live. Commands act
// on the active window's objects.
class PlumeboardApp : public QObject {
    Q_OBJECT
public:
    // The library lives in `libraryDir` (DocumentStore::standardBaseDir() for
    // the user's own); `secrets` holds the account's token set (the system
    // keychain in the application).
    PlumeboardApp(std::unique_ptr<Updater> updater, const Preferences& preferences, const QString& libraryDir,
                  std::unique_ptr<SecretStore> secrets, QObject* parent = nullptr);
    ~PlumeboardApp() override;

    Updater& updater() const { return *m_updater; }
    DocumentStore& documents() const { return *m_documents; }
    CheckForUpdatesView& checkForUpdatesItem() const { return *m_checkForUpdates; }
    FileMenuCommands& fileCommands() const { return *m_fileCommands; }
    EditMenuCommands& editCommands() const { return *m_editCommands; }
    // Shared by every window's account and backend clients.
    AccountSession& account() { return m_account; }

    // Opens a new window at 1280 x 800, centred on the screen.
    ContentView* openWindow();
    // The open windows, oldest first.
    QList<ContentView*> windows() const;
    // Brings the most recently active window to the front, or opens one.
    void raiseWindow();
    // Closes every window, each saving its drawing to the library first.
    // Quitting runs it.
    void closeWindows();
    // Takes a "korvel:" link, as written, from the link router. A sign-in
    // callback (host "auth") goes to the window whose account started that
    // sign-in, which comes to the front; one that no sign-in is waiting for
    // is dropped. Any other link goes to the active window, else the most
    // recently active one, else a new window, which comes to the front and
    // decides what the link means.
    void openLink(const QString& link);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The active window, else the most recently active one, else a new one.
    ContentView& windowForLink();
    void installMenus(ContentView& window);
    static void bringToFront(ContentView& window);

    std::unique_ptr<Updater> m_updater;
    Preferences m_preferences;
    DocumentStore* m_documents;
    QNetworkAccessManager m_network;
    std::unique_ptr<SecretStore> m_secrets;
    AccountSession m_account;
    CheckForUpdatesView* m_checkForUpdates;
    FileMenuCommands* m_fileCommands;
    EditMenuCommands* m_editCommands;
    QList<QPointer<ContentView>> m_windows;
    // The open windows, the most recently active last.
    QList<QPointer<ContentView>> m_recentWindows;
};

} // namespace korvel
