#pragma once

#include <QObject>
#include <memory>

namespace korvel {

// The application's software updater: whether a check for a newer version
// may start now, and the check itself. One lives for the whole run.
class Updater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    using QObject::QObject;

    virtual bool canCheckForUpdates() const = 0;
    // Starts a check; what it finds is the updater's own business.
    virtual void checkForUpdates() = 0;

    // The updater for this platform. On Linux the package manager installs new
    // versions, so it can never check and the menu item stays disabled.
    static std::unique_ptr<Updater> createStandard();

signals:
    void canCheckForUpdatesChanged(bool canCheck);
};

} // namespace korvel
