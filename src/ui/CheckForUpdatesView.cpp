/*
 * A menu action that is enabled by its view model's flag, passes each trigger to the updater, and
 * can insert itself into a menu bar.
 */
#include "ui/CheckForUpdatesView.h"

#include "platform/Updater.h"
#include "ui/CheckForUpdatesViewModel.h"

#include <QMenu>
#include <QMenuBar>

namespace korvel {

namespace {

QMenu* helpMenu(QMenuBar& menuBar)
{
    for (QAction* action : menuBar.actions()) {
        QMenu* menu = action->menu();
        if (menu && QString(menu->title()).remove(u'&') == QLatin1String("Help"))
            return menu;
    }
    return menuBar.addMenu(QMenuBar::tr("&Help"));
}

} // namespace

CheckForUpdatesView::CheckForUpdatesView(Updater& updater, QObject* parent)
    : QAction(tr("Check for Updates…"), parent)
    , m_viewModel(new CheckForUpdatesViewModel(updater, this))
    , m_updater(&updater)
{
    setMenuRole(QAction::ApplicationSpecificRole);
    setEnabled(m_viewModel->canCheckForUpdates());
    connect(m_viewModel, &CheckForUpdatesViewModel::canCheckForUpdatesChanged, this,
            &QAction::setEnabled);
    // The updater is held by QPointer, which turns null when it is destroyed, so a later trigger
    // does nothing.
    connect(this, &QAction::triggered, this, [this] {
        if (m_updater)
            m_updater->checkForUpdates();
    });
}

void CheckForUpdatesView::installInto(QMenuBar& menuBar)
{
    QMenu* menu = helpMenu(menuBar);
    const QList<QAction*> items = menu->actions();
    // value() gives null past the end, and inserting before null appends. So an empty menu, or one
    // ending in About, gets this item last; a menu without About gets it first.
    QAction* before = items.value(0);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->menuRole() == QAction::AboutRole) {
            before = items.value(i + 1);
            break;
        }
    }
    menu->insertAction(before, this);
}

} // namespace korvel
