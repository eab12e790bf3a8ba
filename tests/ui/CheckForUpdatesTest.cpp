/*
 * Checks a menu item that offers a check for updates: the updater's flag passes through the view
 * model to the item's enabled state, and triggering the item goes back to the updater as a
 * request. The fake updater lets a test flip the flag and counts the requests. It is declared
 * before the item, which holds on to it, and so is destroyed after it.
 */
#include "FakeUpdater.h"
#include "ui/CheckForUpdatesView.h"
#include "ui/CheckForUpdatesViewModel.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(CheckForUpdatesViewModel, TakesTheUpdatersCurrentFlagAtOnce)
{
    for (const bool canCheck : {false, true}) {
        SCOPED_TRACE(canCheck);
        test::FakeUpdater updater(canCheck);
        CheckForUpdatesView item(updater);
        EXPECT_EQ(item.viewModel().canCheckForUpdates(), canCheck);
        EXPECT_EQ(item.isEnabled(), canCheck);
    }
}

TEST(CheckForUpdatesViewModel, FollowsEveryChangeOfTheUpdatersFlag)
{
    test::FakeUpdater updater(false);
    CheckForUpdatesView item(updater);
    // The spy starts after construction, so taking over the initial flag is not counted. From
    // false, the values true, false, true are three real changes, hence three signals.
    QSignalSpy changed(&item.viewModel(), &CheckForUpdatesViewModel::canCheckForUpdatesChanged);

    for (const bool canCheck : {true, false, true}) {
        updater.setCanCheckForUpdates(canCheck);
        EXPECT_EQ(item.viewModel().canCheckForUpdates(), canCheck);
        EXPECT_EQ(item.isEnabled(), canCheck);
    }
    EXPECT_EQ(changed.count(), 3);
}

TEST(CheckForUpdatesView, EachChoiceAsksForOneCheckAndADisabledItemAsksNone)
{
    test::FakeUpdater updater(false);
    CheckForUpdatesView item(updater);
    EXPECT_EQ(item.text(), QStringLiteral("Check for Updates\u2026"));

    // QAction::trigger() does nothing on a disabled action, so no request may reach the updater.
    item.trigger();
    EXPECT_EQ(updater.checks(), 0);

    updater.setCanCheckForUpdates(true);
    item.trigger();
    EXPECT_EQ(updater.checks(), 1);
    item.trigger();
    EXPECT_EQ(updater.checks(), 2);
}

TEST(CheckForUpdatesView, StandardUpdaterCannotCheckSoTheItemIsDisabled)
{
    const std::unique_ptr<Updater> updater = Updater::createStandard();
    CheckForUpdatesView item(*updater);
    EXPECT_FALSE(item.isEnabled());
}

TEST(CheckForUpdatesView, GoesRightAfterAboutInTheHelpMenu)
{
    test::FakeUpdater updater(true);
    QMenuBar bar;
    bar.addMenu(QStringLiteral("&File"));
    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    QAction* guide = help->addAction(QStringLiteral("User Guide"));
    QAction* about = help->addAction(QStringLiteral("About Korvel"));
    about->setMenuRole(QAction::AboutRole);
    // An entry after About makes the place matter: an item merely appended to the menu would land
    // behind this one.
    QAction* licences = help->addAction(QStringLiteral("Licences"));

    CheckForUpdatesView item(updater);
    item.installInto(bar);

    const QList<QAction*> expected{guide, about, &item, licences};
    EXPECT_EQ(help->actions(), expected);
    // Still two menus, so the existing Help menu was used and no second one added.
    EXPECT_EQ(bar.actions().size(), 2);
}

TEST(CheckForUpdatesView, AddsAHelpMenuWhenTheBarHasNone)
{
    test::FakeUpdater updater(true);
    QMenuBar bar;
    bar.addMenu(QStringLiteral("&File"));

    CheckForUpdatesView item(updater);
    item.installInto(bar);

    // Stops the test here if no menu was added, as last() would then return File and the checks
    // below would mislead.
    ASSERT_EQ(bar.actions().size(), 2);
    QMenu* help = bar.actions().last()->menu();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->title(), QStringLiteral("&Help"));
    EXPECT_EQ(help->actions(), QList<QAction*>{&item});
}

} // namespace
} // namespace korvel
