/*
 * Checks the sidebar inside a real window over a temporary library. Saving, favouriting or
 * trashing a drawing changes the store, and the recent rows must follow without being asked to
 * reload; clicks travel the other way, as signals to the window. The last test damages the stored
 * index on disk and opens a second store over it.
 */
#include "LibraryWindow.h"
#include "ui/Color.h"
#include "ui/LibraryGrid.h"
#include "ui/NewDrawingButton.h"
#include "ui/Sidebar.h"
#include "ui/SidebarRow.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <memory>

namespace korvel {
namespace {

using test::menuTexts;

QStringList rowTitles(const Sidebar& sidebar)
{
    QStringList titles;
    for (const SidebarRow* row : sidebar.recentRows())
        titles.append(row->title());
    return titles;
}

class SidebarTest : public test::LibraryWindow {
protected:
    // isVisible() is false for a child of a hidden window, so the window has to be shown before
    // visibility is checked.
    void SetUp() override { window.show(); }
    Sidebar& sidebar() { return window.sidebar(); }
};

TEST_F(SidebarTest, RecentListShowsFourThenTenAfterMoreWithNoWayBack)
{
    struct Case {
        int drawings;
        int rows;
        bool more;
    };
    // Each case needs a window of its own, because a list once expanded stays so. Five drawings
    // are one more than the four rows, so the button appears; with three it does not.
    for (const Case& c : {Case{0, 0, false}, Case{3, 3, false}, Case{5, 4, true}, Case{12, 4, true}}) {
        test::TempSettings caseSettings;
        test::TempLibrary caseLibrary;
        ContentView caseWindow(caseSettings.preferences(), caseLibrary.store, caseLibrary.clock);
        caseWindow.show();
        Scene scene;
        scene.setElements({KorvelElement::newEllipse(QPointF(), QSizeF(30, 30))});
        for (int i = 0; i < c.drawings; ++i) {
            // The clock moves before each save, so no two drawings share a time and newest first
            // is a definite order.
            caseLibrary.clock.advance(1);
            caseLibrary.store.save(scene, caseWindow.appState(), std::nullopt);
        }
        const Sidebar& bar = caseWindow.sidebar();
        SCOPED_TRACE(c.drawings);
        EXPECT_EQ(bar.recentRows().size(), c.rows);
        EXPECT_EQ(bar.moreButton().isVisible(), c.more);
        EXPECT_EQ(bar.emptyRecents().isVisible(), c.drawings == 0);
        if (c.drawings == 0) {
            EXPECT_EQ(bar.emptyRecents().text(), "No drawings yet");
        }
    }

    fillLibrary(5);
    // Five are stored and four shown, so "Drawing 1" is the one left out.
    EXPECT_EQ(rowTitles(sidebar()), (QStringList{"Drawing 5", "Drawing 4", "Drawing 3", "Drawing 2"}));
    sidebar().moreButton().click();
    EXPECT_EQ(sidebar().recentRows().size(), 5);
    EXPECT_FALSE(sidebar().moreButton().isVisible());
    fillLibrary(7);
    // Twelve are stored by now and the expanded list stops at ten. The second batch counts from
    // one again, so its newest is "Drawing 7".
    EXPECT_EQ(sidebar().recentRows().size(), 10);
    EXPECT_EQ(rowTitles(sidebar()).first(), "Drawing 7");

    // The list is a copy, so trashing does not disturb the loop. Starting at index 2 leaves two
    // drawings.
    const QList<DocumentMeta> all = library.store.allDrawings();
    for (qsizetype i = 2; i < all.size(); ++i)
        library.store.trash(all[i].id);
    EXPECT_EQ(sidebar().recentRows().size(), 2);
    EXPECT_FALSE(sidebar().moreButton().isVisible());
    // The list stays expanded even when its rows would fit the short form.
    EXPECT_TRUE(sidebar().showMoreProjects());
}

TEST_F(SidebarTest, RowsOpenTheirDrawingAndTheirMenuFollowsTheFavouriteFlag)
{
    fillLibrary(5);
    QSignalSpy opened(&sidebar(), &Sidebar::openDocumentRequested);
    const DocumentMeta newest = library.store.recents()[0];
    emit sidebar().recentRows()[0]->clicked();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].value<DocumentMeta>(), newest);

    // The caller owns the menu that menuFor() returns.
    std::unique_ptr<QMenu> menu(sidebar().menuFor(newest));
    EXPECT_EQ(menuTexts(*menu), (QStringList{"Open", "Add to Favorites", "-", "Move to Trash"}));
    // The separator counts as an action too: index 1 is the favourite entry, 2 the separator and 3
    // the trash entry.
    menu->actions()[1]->trigger();
    EXPECT_TRUE(sidebar().recentRows()[0]->showsHeart());
    // The menu's wording comes from the metadata passed in. The copy in newest still has the old
    // flag, so the drawing is read from the store again.
    menu.reset(sidebar().menuFor(library.store.recents()[0]));
    EXPECT_EQ(menuTexts(*menu)[1], "Remove from Favorites");

    // Trashed: gone from the list at once, and the fifth drawing moves up.
    menu->actions()[3]->trigger();
    EXPECT_EQ(rowTitles(sidebar()), (QStringList{"Drawing 4", "Drawing 3", "Drawing 2", "Drawing 1"}));
    EXPECT_EQ(library.store.trashed().size(), 1);
}

TEST_F(SidebarTest, HeaderButtonsAndSettings)
{
    QSignalSpy newDrawing(&sidebar(), &Sidebar::newDrawingRequested);
    sidebar().newDrawingButton().click();
    sidebar().plusButton().click();
    EXPECT_EQ(newDrawing.count(), 2);
    EXPECT_EQ(sidebar().plusButton().toolTip(), "New drawing");
    EXPECT_EQ(sidebar().newDrawingButton().text(), "New Drawing");
    // The hint is compared with Qt's own text for the platform, since the key and its spelling
    // differ between systems.
    EXPECT_EQ(sidebar().newDrawingButton().shortcutHint(),
              QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText));
    // Readable on the button in both appearances.
    EXPECT_EQ(NewDrawingButton::labelColor().light(), QColor("#FFFFFF"));
    EXPECT_EQ(NewDrawingButton::labelColor().dark(), QColor("#232323"));
    EXPECT_EQ(sidebar().width(), Sidebar::fixedWidth);

    EXPECT_FALSE(sidebar().showSettings());
    emit sidebar().settingsRow().clicked();
    ASSERT_TRUE(sidebar().settingsDialog());
    EXPECT_TRUE(sidebar().showSettings());
    EXPECT_EQ(sidebar().settingsDialog()->windowTitle(), "Settings");
    EXPECT_EQ(sidebar().settingsDialog()->windowModality(), Qt::WindowModal);
    // Closing the dialog by rejecting it must clear the flag too, not just hide the dialog.
    sidebar().settingsDialog()->reject();
    EXPECT_FALSE(sidebar().showSettings());
}

// An entry of the index that cannot be read hides only itself.
TEST(SidebarDamagedIndex, TheReadableEntriesStillShow)
{
    test::TempSettings settings;
    test::TempLibrary library;
    Scene scene;
    scene.setElements({KorvelElement::newEllipse(QPointF(), QSizeF(30, 30))});
    AppState state(settings.preferences());
    state.setCustomDocumentName(QString("Kept"));
    library.store.save(scene, state, std::nullopt);
    QByteArray index = library.folder.read("index.json");
    // The new entry goes in front of the last closing bracket, at the end of the list. It starts
    // with a comma because "Kept" is already there, and has nothing but an id and a name.
    const qsizetype end = index.lastIndexOf(']');
    index.insert(end, ", {\"id\": \"5B1D2C7E-0000-4000-8000-000000000000\", \"name\": \"Broken\"}");
    library.folder.write("index.json", index);

    // A second store on the same folder has to read the edited index from disk.
    DocumentStore reopened(library.folder.path(), library.clock);
    ContentView window(settings.preferences(), reopened, library.clock);
    EXPECT_EQ(rowTitles(window.sidebar()), QStringList{"Kept"});
    window.setSelectedNav("All Drawings");
    // The grid must leave out the broken entry just as the sidebar does.
    EXPECT_EQ(window.libraryGrid().cards().size(), 1);
}

} // namespace
} // namespace korvel
