/*
 * Drives the title bar inside a whole canvas screen, with clicks, keys and menu actions, and
 * checks what becomes of the document name, the files and the bar's own state. The fixture builds
 * a new screen for each test and borrows the bar from it, so clicks sent to the window pass
 * through the real hit testing and the bar's mask. File flows take their answers from scripted
 * dialogs, which have to be given before the action is triggered. Popups, tips and renaming
 * outlast a single step, so tests that go through several items clear them in between.
 */
#include "CanvasScreenWindow.h"
#include "TempFolder.h"
#include "TitleBarClicks.h"

#include "account/AuthManager.h"
#include "ui/TitleBar.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QToolTip>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace korvel {
namespace {

using test::CanvasScreenWindow;
using test::clickItem;
using Item = TitleBar::Item;

// The items from left to right as the loops below use them, for press and release pairs and for
// the pointer checks.
constexpr Item kItems[] = {Item::Name, Item::Bell, Item::Export, Item::Share, Item::More};

// Separators become "---", so one list comparison covers the labels, their order and where the
// dividers stand.
QStringList itemTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

// Matches the whole text, dots included: the export menu ends its labels in three full stops, the
// other menu in the single character "…". Gives null if no label matches.
QAction* item(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The document is called "Plan" at the start of each test, which the checks for an unchanged name
// rely on.
class TitleBarTest : public ::testing::Test {
protected:
    void SetUp() override { w.appState.setCustomDocumentName(QString("Plan")); }

    // Starts renaming with a click on the name and types over the name.
    void typeName(const QString& text)
    {
        clickItem(bar, Item::Name);
        ASSERT_TRUE(bar.isRenaming());
        ASSERT_TRUE(bar.nameField()->hasFocus());
        // Clearing takes a key press of its own, because typing an empty text sends no keys and
        // would leave the old name in the field.
        bar.nameField()->selectAll();
        QTest::keyClick(bar.nameField(), Qt::Key_Backspace);
        QTest::keyClicks(bar.nameField(), text);
    }

    // Declared before the bar, which is a reference into this window's screen and is bound while
    // the fixture is constructed.
    CanvasScreenWindow w;
    TitleBar& bar = *w.screen.titleBar();
};

// Text that is blank after trimming ends the renaming too, but leaves the stored name alone.
TEST_F(TitleBarTest, RenameStartsWithTheNameAndReturnStoresItTrimmed)
{
    // Taken before the click, since the same call gives the field's rectangle once renaming has
    // begun.
    const QRect name = bar.itemRect(Item::Name);
    clickItem(bar, Item::Name);
    EXPECT_EQ(bar.renameText(), "Plan");
    EXPECT_TRUE(bar.nameField()->isVisible());
    EXPECT_EQ(bar.nameField()->placeholderText(), "Drawing name");
    // The field stands where the name stood, within the part of the bar
    // that takes the pointer; the name is no item to press meanwhile.
    EXPECT_EQ(bar.nameField()->geometry(), bar.itemRect(Item::Name));
    EXPECT_EQ(bar.nameField()->width(), 180);
    // One pixel of play, as the centres of rectangles with odd and even heights round differently.
    EXPECT_NEAR(bar.nameField()->geometry().center().y(), name.center().y(), 1);
    // What is left of the field after taking away the mask must be nothing, so no part of it is
    // cut off or lets clicks through.
    EXPECT_TRUE((QRegion(bar.nameField()->geometry()) - bar.mask()).isEmpty());
    EXPECT_EQ(bar.itemAt(bar.nameField()->geometry().center()), std::nullopt);

    // The cases build on each other: the two blank ones come after "  Roadmap 2027 " and so must
    // still find "Roadmap 2027", and only " Q3 " replaces it.
    const std::pair<const char*, const char*> cases[] = {{"  Roadmap 2027 ", "Roadmap 2027"}, {"   ", "Roadmap 2027"},
                                                         {"", "Roadmap 2027"}, {" Q3 ", "Q3"}};
    for (const auto& [typed, stored] : cases) {
        typeName(typed);
        QTest::keyClick(bar.nameField(), Qt::Key_Return);
        EXPECT_FALSE(bar.isRenaming()) << typed;
        EXPECT_EQ(w.appState.documentName(), stored) << typed;
        EXPECT_EQ(bar.shownName(), stored);
        EXPECT_FALSE(bar.nameField()->isVisible());
    }
}

// The typed "Draft" stays readable as the rename text, while the document keeps "Plan" and the
// keyboard goes back to the canvas.
TEST_F(TitleBarTest, EscapeEndsRenamingAndKeepsTheTypedTextOnly)
{
    typeName("Draft");
    QTest::keyClick(bar.nameField(), Qt::Key_Escape);
    EXPECT_FALSE(bar.isRenaming());
    EXPECT_EQ(bar.renameText(), "Draft");
    EXPECT_EQ(w.appState.documentName(), "Plan");
    EXPECT_TRUE(w.screen.canvas()->hasFocus());
}

TEST_F(TitleBarTest, LosingFocusKeepsTheFieldOpen)
{
    typeName("Half");
    // Focus is moved directly first and the canvas is then clicked as well, so neither way of
    // leaving the field may store or drop the text.
    w.screen.canvas()->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(w.screen.canvas(), Qt::LeftButton, {}, QPoint(300, 400));
    EXPECT_TRUE(bar.isRenaming());
    EXPECT_TRUE(bar.nameField()->isVisible());
    EXPECT_EQ(bar.renameText(), "Half");
    EXPECT_EQ(w.appState.documentName(), "Plan");
}

// The colour depends on the flag alone; with nothing unsaved, the text also depends on whether the
// document has a file.
TEST_F(TitleBarTest, StatusFollowsTheUnsavedFlag)
{
    w.appState.setHasUnsavedChanges(true);
    EXPECT_EQ(bar.statusColour(), Color::themeWarning());
    EXPECT_EQ(bar.statusText(), "Unsaved changes");
    w.appState.setHasUnsavedChanges(false);
    EXPECT_EQ(bar.statusColour(), Color::themeSuccess());
    EXPECT_EQ(bar.statusText(), "Not saved yet");
    // Giving the document a file address is enough to turn "Not saved yet" into "All changes
    // saved"; nothing is written here.
    w.appState.setCurrentFileURL(QUrl::fromLocalFile(QStringLiteral("/tmp/plan.korvel")));
    EXPECT_EQ(bar.statusColour(), Color::themeSuccess());
    EXPECT_EQ(bar.statusText(), "All changes saved");
}

TEST_F(TitleBarTest, MenusHoldTheirItemsInOrderWithoutShortcuts)
{
    EXPECT_EQ(itemTexts(*bar.exportMenu()),
              QStringList({"Export as PNG...", "Export as SVG...", "Export as .korvel (JSON)..."}));
    EXPECT_EQ(itemTexts(*bar.moreMenu()),
              QStringList({"Rename…", "New Drawing", "---", "Save to Library", "Open…", "Save", "Save As…", "---",
                           "Export as PNG…", "Export as SVG…"}));
    for (const QMenu* menu : {bar.exportMenu(), bar.moreMenu()})
        for (const QAction* action : menu->actions())
            EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
}

TEST_F(TitleBarTest, WindowFlowsAreAskedFor)
{
    // The spies have to exist before the actions are triggered, as they count only signals sent
    // after they are made.
    QSignalSpy newDrawing(&bar, &TitleBar::newDrawingRequested);
    QSignalSpy library(&bar, &TitleBar::saveToLibraryRequested);
    QSignalSpy open(&bar, &TitleBar::openRequested);
    item(*bar.moreMenu(), "New Drawing")->trigger();
    item(*bar.moreMenu(), "Save to Library")->trigger();
    item(*bar.moreMenu(), "Open…")->trigger();
    EXPECT_EQ(newDrawing.size(), 1);
    EXPECT_EQ(library.size(), 1);
    EXPECT_EQ(open.size(), 1);
    // The window's flows decide about panels, not the title bar.
    EXPECT_TRUE(w.dialogs.requests().isEmpty());

    // Renaming is the bar's own affair: the menu entry leads to the same state as a click on the
    // name, starting from the current name.
    item(*bar.moreMenu(), "Rename…")->trigger();
    EXPECT_TRUE(bar.isRenaming());
    EXPECT_EQ(bar.renameText(), "Plan");
}

TEST_F(TitleBarTest, SaveAsAndKorvelExportMakeTheChosenFileCurrent)
{
    test::TempFolder folder;
    w.scene.addElement(KorvelElement::newRectangle({0, 0}, {40, 30}));
    w.appState.setHasUnsavedChanges(true);
    // The label's ending picks the menu: three full stops mean the export menu, "…" the other one.
    for (const QString& label : {QStringLiteral("Export as .korvel (JSON)..."), QStringLiteral("Save As…")}) {
        // The first eight characters give each round its own file, "Export a.korvel" and then
        // "Save As….korvel", so the second round must really change the current file.
        const QString path = folder.filePath(label.left(8) + ".korvel");
        // The answer is set before the trigger, because the checks right after it expect the file
        // to be chosen and written already.
        w.dialogs.choose(path);
        QMenu& menu = label.endsWith("...") ? *bar.exportMenu() : *bar.moreMenu();
        item(menu, label)->trigger();
        EXPECT_EQ(w.appState.currentFileURL(), QUrl::fromLocalFile(path)) << label.toStdString();
        EXPECT_FALSE(w.appState.hasUnsavedChanges());
        EXPECT_FALSE(folder.read(QFileInfo(path).fileName()).isEmpty());
        // Makes the document unsaved again, so that the next round, and "Save" after the loop,
        // have a flag to clear.
        w.appState.setHasUnsavedChanges(true);
    }
    // "Save" writes to the current file without asking.
    const qsizetype asked = w.dialogs.requests().size();
    item(*bar.moreMenu(), "Save")->trigger();
    EXPECT_EQ(w.dialogs.requests().size(), asked);
    EXPECT_FALSE(w.appState.hasUnsavedChanges());
}

TEST_F(TitleBarTest, ExportItemsAskForTheirFileAfterTheMenuCloses)
{
    test::TempFolder folder;
    w.scene.addElement(KorvelElement::newRectangle({0, 0}, {40, 30}));
    const std::pair<QMenu*, const char*> items[] = {{bar.exportMenu(), "Export as PNG..."},
        {bar.exportMenu(), "Export as SVG..."}, {bar.moreMenu(), "Export as PNG…"}, {bar.moreMenu(), "Export as SVG…"}};
    int written = 0;
    for (const auto& [menu, label] : items) {
        // Numbered from export-1 to export-4, so a file found under a name can only come from that
        // round's item.
        const QString name = QStringLiteral("export-%1").arg(++written);
        w.dialogs.choose(folder.filePath(name));
        item(*menu, label)->trigger();
        // The export may start only after the trigger has returned, so waiting events are handled
        // before the file is read.
        QApplication::processEvents();
        EXPECT_FALSE(folder.read(name).isEmpty()) << label;
    }
    // Exporting a picture does not make it the document's file, unlike the .korvel export above.
    EXPECT_FALSE(w.appState.currentFileURL());
}

TEST_F(TitleBarTest, BellTogglesTheNewsAndShareAsksToSignInFirst)
{
    // Counts openings only: the two clicks below open and close the news, and give one signal.
    QSignalSpy opened(&bar, &TitleBar::whatsNewOpened);
    clickItem(bar, Item::Bell);
    EXPECT_TRUE(bar.showWhatsNew());
    clickItem(bar, Item::Bell);
    EXPECT_FALSE(bar.showWhatsNew());
    EXPECT_EQ(opened.size(), 1);
    bar.setHasUnseenNews(true);
    EXPECT_TRUE(bar.hasUnseenNews());

    QSignalSpy share(&bar, &TitleBar::shareRequested);
    // An old sign-in error is planted here to show that asking to sign in again clears it.
    w.appState.auth().setAuthError(QString("Wrong password"));
    clickItem(bar, Item::Share);
    EXPECT_TRUE(bar.showShareLogin());
    EXPECT_FALSE(w.appState.auth().authError());
    EXPECT_EQ(share.size(), 0);

    // Once signed in, the same click sends the request instead of asking to sign in.
    w.appState.auth().setSignedIn(true);
    clickItem(bar, Item::Share);
    EXPECT_EQ(share.size(), 1);
    // While a share is under way the item is disabled: neither a click nor
    // a direct call sends again, and a press there presses nothing.
    bar.setIsSharing(true);
    EXPECT_FALSE(bar.isShareEnabled());
    clickItem(bar, Item::Share);
    bar.startShare();
    EXPECT_EQ(share.size(), 1);
    EXPECT_EQ(bar.itemAt(bar.itemRect(Item::Share).center()), std::nullopt);
    bar.setIsSharing(false);
    EXPECT_TRUE(bar.isShareEnabled());
    // The count goes from 1 to exactly 2, so the attempts made while sharing were dropped and not
    // kept for later.
    clickItem(bar, Item::Share);
    EXPECT_EQ(share.size(), 2);
}

// What a click on each item did, as far as it can be seen from outside.
struct Outcome {
    // The order of these fields is the order in which outcomeOf() fills them and the table of
    // clicks lists them.
    bool renaming;
    bool news;
    bool exportMenu;
    bool moreMenu;
    bool signIn;
    // Compares all five fields, so a click that does its own action and another one besides fails
    // as well.
    bool operator==(const Outcome&) const = default;
};

// Share shows itself through the sign-in prompt, because nobody is signed in during the test that
// uses this.
Outcome outcomeOf(TitleBar& bar)
{
    return {bar.isRenaming(), bar.showWhatsNew(), bar.exportMenu()->isVisible(), bar.moreMenu()->isVisible(),
            bar.showShareLogin()};
}

// A click is a press and a release on the same item: each item's click does
// its own action only, and a press on one item released on another, or
// released off every item, does nothing.
TEST_F(TitleBarTest, EachItemActsOnAClickOnItself)
{
    const std::pair<Item, Outcome> clicks[] = {
        {Item::Name, {true, false, false, false, false}},   {Item::Bell, {false, true, false, false, false}},
        {Item::Export, {false, false, true, false, false}}, {Item::Share, {false, false, false, false, true}},
        {Item::More, {false, false, false, true, false}},
    };
    const Outcome nothing{false, false, false, false, false};
    // Undoes whatever a click may have opened and then checks that nothing is left, so the next
    // outcome belongs to the next click alone.
    const auto reset = [&] {
        bar.exportMenu()->close();
        bar.moreMenu()->close();
        if (bar.isRenaming())
            QTest::keyClick(bar.nameField(), Qt::Key_Escape);
        bar.setShowWhatsNew(false);
        bar.setShowShareLogin(false);
        ASSERT_EQ(outcomeOf(bar), nothing);
    };
    for (const auto& [item, outcome] : clicks) {
        clickItem(bar, item);
        EXPECT_EQ(outcomeOf(bar), outcome) << int(item);
        reset();
    }

    // Five pixels to the right of the export item, in the gap before its neighbour.
    const QPoint between = bar.mapTo(&w.screen, QPoint(bar.itemRect(Item::Export).right() + 5,
                                                        bar.itemRect(Item::Export).center().y()));
    // The gap must belong to the bar and not to the canvas; otherwise the releases there would not
    // test the bar at all.
    ASSERT_EQ(w.screen.childAt(between), &bar);
    for (const Item pressed : kItems) {
        // The gap and the four other items make five places to release, so the five items give 25
        // pairs in all.
        std::vector<QPoint> releases{between};
        for (const Item other : kItems)
            if (other != pressed)
                releases.push_back(test::itemCentreInWindow(bar, other));
        for (const QPoint release : releases) {
            // Press, move and release are sent one by one, since clickItem() presses and releases
            // at a single point.
            w.windowMouse(QEvent::MouseButtonPress, test::itemCentreInWindow(bar, pressed));
            w.windowMouse(QEvent::MouseMove, release);
            w.windowMouse(QEvent::MouseButtonRelease, release);
            EXPECT_EQ(outcomeOf(bar), nothing) << int(pressed) << " released at " << release.x();
        }
    }
    // A press between the items presses none of them.
    w.windowMouse(QEvent::MouseButtonPress, between);
    w.windowMouse(QEvent::MouseButtonRelease, test::itemCentreInWindow(bar, Item::Bell));
    EXPECT_EQ(outcomeOf(bar), nothing);
}

// The menus hang from the bottom left corner of their item.
TEST_F(TitleBarTest, MenusPopUpUnderTheirItem)
{
    const std::pair<Item, QMenu*> menus[] = {{Item::Export, bar.exportMenu()}, {Item::More, bar.moreMenu()}};
    for (const auto& [item, menu] : menus) {
        clickItem(bar, item);
        ASSERT_TRUE(menu->isVisible()) << int(item);
        // Moved left as far as it must to fit on the screen.
        const QPoint corner = bar.mapToGlobal(bar.itemRect(item).bottomLeft() + QPoint(0, 1));
        // QRect::right() is the last column inside, hence the 1 added: with a last column of 1919
        // and a menu 200 wide, the menu can start at 1720 at most. The corner is likewise moved
        // down by 1 to lie just below the item.
        const int fits = bar.screen()->availableGeometry().right() + 1 - menu->width();
        EXPECT_EQ(menu->pos(), QPoint(std::min(corner.x(), fits), corner.y())) << int(item);
        // Closed before the next round, as an open popup menu takes the mouse for itself.
        menu->close();
    }
}

// Only the two groups take the pointer: between them, and beside them in
// the bar's row, it reaches the canvas; every item lies within them.
TEST_F(TitleBarTest, OnlyTheGroupsTakeThePointer)
{
    const QRect name = bar.itemRect(Item::Name);
    const QRect bell = bar.itemRect(Item::Bell);
    // All three canvas points lie in this row, at the height of the items, so only their place
    // along the bar sets them apart.
    const int row = name.center().y();
    // Left of the name group, between the groups, and in the trailing space.
    for (const QPoint canvas : {QPoint(name.left() - 4, row), QPoint(bell.left() - 4, row),
                                QPoint(bar.width() - 4, row)})
        EXPECT_EQ(w.screen.childAt(bar.mapTo(&w.screen, canvas)), w.screen.canvas()) << canvas.x();
    for (const Item item : kItems) {
        // The whole rectangle has to lie in the mask, not just the centre that the next two checks
        // use.
        EXPECT_TRUE((QRegion(bar.itemRect(item)) - bar.mask()).isEmpty()) << int(item);
        EXPECT_EQ(w.screen.childAt(bar.mapTo(&w.screen, bar.itemRect(item).center())), &bar) << int(item);
        EXPECT_EQ(bar.itemAt(bar.itemRect(item).center()), item);
    }
    // The last column of the bar is its width less 1, and 16 pixels stay free behind the action
    // group: a bar 1000 wide has a mask ending at column 983.
    EXPECT_EQ(bar.mask().boundingRect().right(), bar.width() - 1 - 16);
}

// The name tells what a click on it does; over the other items the bar
// takes no tip request and hands it on, as a widget without a tip does.
TEST_F(TitleBarTest, TheNameHasItsTip)
{
    // A new event counts as accepted, so a false result means that it was turned down on its way.
    const auto tipTaken = [&](Item item) {
        const QPoint at = bar.itemRect(item).center();
        QHelpEvent help(QEvent::ToolTip, at, bar.mapToGlobal(at));
        QApplication::sendEvent(&bar, &help);
        return help.isAccepted();
    };
    EXPECT_TRUE(tipTaken(Item::Name));
    EXPECT_EQ(QToolTip::text(), "Rename drawing");
    for (const Item item : {Item::Bell, Item::Export, Item::Share, Item::More})
        EXPECT_FALSE(tipTaken(item)) << int(item);
    // The tip belongs to the application and not to this bar, so it would otherwise stay up after
    // the test.
    QToolTip::hideText();
}

} // namespace
} // namespace korvel
