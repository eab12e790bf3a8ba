#pragma once

#include "platform/Preferences.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

namespace korvel {

class CheckForUpdatesView;
class ContentView;
class EditMenuCommands;
class FileMenuCommands;
class Updater;

// The application: the one updater, for the whole run, and the windows, each
// with its own model objects. Commands act on the active window's objects.
class PlumeboardApp : public QObject {
    Q_OBJECT
public:
    PlumeboardApp(std::unique_ptr<Updater> updater, const Preferences& preferences, QObject* parent = nullptr);
    ~PlumeboardApp() override;

    Updater& updater() const { return *m_updater; }
    CheckForUpdatesView& checkForUpdatesItem() const { return *m_checkForUpdates; }
    FileMenuCommands& fileCommands() const { return *m_fileCommands; }
    EditMenuCommands& editCommands() const { return *m_editCommands; }

    // Opens a new window at 1280 x 800, centred on the screen.
    ContentView* openWindow();
    // The open windows, oldest first.
    QList<ContentView*> windows() const;
    // Brings the most recently used window to the front, or opens one.
    void raiseWindow();

private:
    void installMenus(ContentView& window);

    std::unique_ptr<Updater> m_updater;
    Preferences m_preferences;
    CheckForUpdatesView* m_checkForUpdates;
    FileMenuCommands* m_fileCommands;
    EditMenuCommands* m_editCommands;
    QList<QPointer<ContentView>> m_windows;
};

} // namespace korvel
