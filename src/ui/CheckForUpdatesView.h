#pragma once

#include <QAction>
#include <QPointer>

class QMenuBar;

namespace korvel {

class CheckForUpdatesViewModel;
class Updater;

// The "Check for Updates…" menu item: enabled while the updater can start a
// check, and each choice asks it to check once.
class CheckForUpdatesView : public QAction {
    Q_OBJECT

public:
    explicit CheckForUpdatesView(Updater& updater, QObject* parent = nullptr);

    CheckForUpdatesViewModel& viewModel() const { return *m_viewModel; }

    // Places the item right after the About item: in the application menu
    // where the platform has one (the menu role moves it there), otherwise in
    // the Help menu, which is added when the bar has none.
    void installInto(QMenuBar& menuBar);

private:
    CheckForUpdatesViewModel* m_viewModel;
    QPointer<Updater> m_updater;
};

} // namespace korvel
