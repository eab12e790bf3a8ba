#pragma once

#include "platform/Preferences.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

namespace korvel {

class CheckForUpdatesView;
class ContentView;
class DocumentStore;
class EditMenuCommands;
class FileMenuCommands;
class Updater;

// The application: the one updater and the one library, for the whole run,
// and the windows, each with its own drawing and editor state. Every window
// shows the same library, live. Commands act on the active window's objects.
class PlumeboardApp : public QObject {
    Q_OBJECT
public:
    // The library lives in `libraryDir` (DocumentStore::standardBaseDir() for
    // the user's own).
    PlumeboardApp(std::unique_ptr<Updater> updater, const Preferences& preferences, const QString& libraryDir,
                  QObject* parent = nullptr);
    ~PlumeboardApp() override;

    Updater& updater() const { return *m_updater; }
    DocumentStore& documents() const { return *m_documents; }
    CheckForUpdatesView& checkForUpdatesItem() const { return *m_checkForUpdates; }
    FileMenuCommands& fileCommands() const { return *m_fileCommands; }
    EditMenuCommands& editCommands() const { return *m_editCommands; }

    // Opens a new window at 1280 x 800, centred on the screen.
    ContentView* openWindow();
    // The open windows, oldest first.
    QList<ContentView*> windows() const;
    // Brings the most recently used window to the front, or opens one.
    void raiseWindow();
    // Closes every window, each saving its drawing to the library first.
    // Quitting runs it.
    void closeWindows();

private:
    void installMenus(ContentView& window);

    std::unique_ptr<Updater> m_updater;
    Preferences m_preferences;
    DocumentStore* m_documents;
    CheckForUpdatesView* m_checkForUpdates;
    FileMenuCommands* m_fileCommands;
    EditMenuCommands* m_editCommands;
    QList<QPointer<ContentView>> m_windows;
};

} // namespace korvel
