/*
 * Drives the library grid through a complete window over a temporary library. Tests fill or change
 * the store, choose a view with setSelectedNav, and then read the cards, the empty state or a
 * card's menu. Opening or creating a drawing moves the window to its canvas, so a view has to be
 * selected again before its cards are looked up. Cards are found by drawing name, which works
 * because fillLibrary gives each drawing a name of its own.
 */
#include "FileSizeLimit.h"
#include "LibraryWindow.h"
#include "ui/DocumentCard.h"
#include "ui/LibraryGrid.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace korvel {
namespace {

using test::menuTexts;

// Keeps the order in which the grid holds its cards, so comparing the result with the store's list
// checks sorting as well as content.
QStringList cardNames(const LibraryGrid& grid)
{
    QStringList names;
    for (const DocumentCard* card : grid.cards())
        names.append(card->document().name);
    return names;
}

class LibraryGridTest : public test::LibraryWindow {
protected:
    // A child widget reports isVisible() only when its window is shown too; the check of the
    // create button depends on this.
    void SetUp() override { window.show(); }
    LibraryGrid& grid() { return window.libraryGrid(); }
    // The card of the drawing named `name` in the view shown.
    DocumentCard* card(const QString& name)
    {
        for (DocumentCard* card : grid().cards())
            if (card->document().name == name)
                return card;
        // Null means the view does not show the drawing, which the tests also use to check that a
        // card has gone.
        return nullptr;
    }
};

TEST_F(LibraryGridTest, EachViewShowsItsListOrItsEmptyState)
{
    struct Case {
        const char* nav;
        const char* icon;
        bool create;
    };
    // The library is still empty here, so all four views must fall back to their empty state. Only
    // the first two offer the create button.
    for (const Case& c : {Case{"All Drawings", "doc.text", true}, Case{"Recents", "clock", true},
                          Case{"Favorites", "heart", false}, Case{"Trash", "trash", false}}) {
        window.setSelectedNav(c.nav);
        SCOPED_TRACE(c.nav);
        EXPECT_TRUE(grid().showsEmptyState());
        EXPECT_EQ(grid().emptyStateIcon(), c.icon);
        EXPECT_EQ(grid().emptyStateTitle().text(), c.nav);
        EXPECT_EQ(grid().createButton().isVisible(), c.create);
    }
    QSignalSpy create(&grid(), &LibraryGrid::newDrawingRequested);
    window.setSelectedNav("Recents");
    grid().createButton().click();
    EXPECT_EQ(create.count(), 1);
    EXPECT_EQ(window.selectedNav(), "Canvas");

    // Of 12 drawings, 0 and 5 become favorites, then 11 and 5 go to the trash. That leaves 12 - 2
    // = 10 in the first two views, 2 in the trash, and 1 favorite, since a trashed favorite is not
    // listed.
    fillLibrary(12);
    const QList<DocumentMeta> all = library.store.allDrawings();
    library.store.toggleFavorite(all[0].id);
    library.store.toggleFavorite(all[5].id);
    library.store.trash(all[11].id);
    library.store.trash(all[5].id);
    struct Count {
        const char* nav;
        qsizetype cards;
    };
    for (const Count& c : {Count{"All Drawings", 10}, Count{"Recents", 10}, Count{"Favorites", 1}, Count{"Trash", 2}}) {
        window.setSelectedNav(c.nav);
        EXPECT_EQ(grid().cards().size(), c.cards) << c.nav;
        EXPECT_FALSE(grid().showsEmptyState());
    }
    // Restoring one brings the count from 10 to 11, and the drawing must return to its place in
    // the store's order.
    library.store.restore(all[11].id);
    window.setSelectedNav("All Drawings");
    EXPECT_EQ(cardNames(grid()), [&] {
        QStringList names;
        for (const DocumentMeta& doc : library.store.allDrawings())
            names.append(doc.name);
        return names;
    }());
    EXPECT_EQ(grid().cards().size(), 11);
}

TEST_F(LibraryGridTest, HeartsMenusAndDoubleClicksFollowTheTrash)
{
    fillLibrary(2);
    QSignalSpy opened(&grid(), &LibraryGrid::openRequested);
    const DocumentMeta doc = library.store.allDrawings()[0];
    library.store.toggleFavorite(doc.id);

    for (const char* nav : {"All Drawings", "Recents", "Favorites"}) {
        window.setSelectedNav(nav);
        ASSERT_TRUE(card(doc.name)) << nav;
        EXPECT_TRUE(card(doc.name)->showsHeart()) << nav;
    }
    // Opening switches to the canvas, hence the new view selection before the menu is asked for.
    QTest::mouseDClick(card(doc.name), Qt::LeftButton);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].value<DocumentMeta>().id, doc.id);
    EXPECT_EQ(window.selectedNav(), "Canvas");
    window.setSelectedNav("Favorites");
    // The caller owns the menu that menuFor returns. Its divider counts as an action, so "Move to
    // Trash" is at index 3.
    std::unique_ptr<QMenu> menu(grid().menuFor(*card(doc.name)));
    EXPECT_EQ(menuTexts(*menu), (QStringList{"Open", "Remove from Favorites", "-", "Move to Trash"}));
    menu->actions()[0]->trigger();
    EXPECT_EQ(opened.count(), 2);

    window.setSelectedNav("All Drawings");
    menu.reset(grid().menuFor(*card(doc.name)));
    menu->actions()[3]->trigger();
    EXPECT_FALSE(card(doc.name));
    window.setSelectedNav("Trash");
    ASSERT_TRUE(card(doc.name));
    // The trash hides the heart but the favorite mark is kept: after the restore below, the
    // drawing is back in Favorites with its heart.
    EXPECT_FALSE(card(doc.name)->showsHeart());
    QTest::mouseDClick(card(doc.name), Qt::LeftButton);
    // Still 2, from the first double click and the menu's Open: a double click in the trash opens
    // nothing.
    EXPECT_EQ(opened.count(), 2);
    menu.reset(grid().menuFor(*card(doc.name)));
    EXPECT_EQ(menuTexts(*menu), (QStringList{"Restore", "Delete Permanently"}));
    menu->actions()[0]->trigger();
    EXPECT_TRUE(grid().showsEmptyState());
    window.setSelectedNav("Favorites");
    ASSERT_TRUE(card(doc.name));
    EXPECT_TRUE(card(doc.name)->showsHeart());

    // Permanent deletion is offered only in the trash, so the drawing goes there first. Afterwards
    // the other drawing remains and the deleted one's file is gone from disk.
    library.store.trash(doc.id);
    window.setSelectedNav("Trash");
    menu.reset(grid().menuFor(*card(doc.name)));
    menu->actions()[1]->trigger();
    EXPECT_TRUE(library.store.trashed().isEmpty());
    EXPECT_EQ(library.store.documents().size(), 1);
    EXPECT_FALSE(QFile::exists(library.store.drawingURL(doc.id).toLocalFile()));
}

TEST_F(LibraryGridTest, AMenuChangeWhoseIndexCannotBeWrittenIsToldToTheUser)
{
    fillLibrary(2);
    const DocumentMeta doc = library.store.allDrawings()[0];
    window.setSelectedNav("All Drawings");
    std::unique_ptr<QMenu> menu(grid().menuFor(*card(doc.name)));
    {
        // The index no longer fits: its write fails as on a full disk.
        test::FileSizeLimit limit(16);
        menu->actions()[1]->trigger();
    }
    // The box is looked up after trigger() has returned, so it must be left open as a child of the
    // window without blocking the menu action.
    const QList<QMessageBox*> boxes = window.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->text().startsWith(QStringLiteral("Couldn't save “index.json”:")))
        << boxes[0]->text().toStdString();
}

TEST_F(LibraryGridTest, CardsShowHowLongAgoTheDrawingChanged)
{
    fillLibrary(1);
    library.clock.advance(3 * 3600);
    window.setSelectedNav("All Drawings");
    const DocumentMeta doc = library.store.documents()[0];
    // The expected text comes from the same relativeDate function, so this checks that the card
    // uses the change date and the library's clock, not how the text is worded.
    EXPECT_EQ(grid().cards()[0]->dateText(), ContentView::relativeDate(doc.modifiedAt, library.clock.now()));
}

TEST_F(LibraryGridTest, CardsFillAsManyColumnsOfAtLeast180AsFit)
{
    // The thresholds fit 180 wide columns with 16 between them and 24 at either side: two need 360
    // + 16 + 48 = 424, three need 540 + 32 + 48 = 620, and five would need 1012, so 1000 gives
    // four. A width of 0 still gives one column.
    const QList<std::pair<int, int>> cases = {{0, 1}, {200, 1}, {228, 1}, {423, 1}, {424, 2}, {620, 3}, {1000, 4}};
    for (const auto& [width, columns] : cases)
        EXPECT_EQ(LibraryGrid::columnCount(width), columns) << width;

    fillLibrary(5);
    window.setSelectedNav("All Drawings");
    window.resize(250 + 620 + grid().verticalScrollBar()->sizeHint().width(), 800);
    window.appState().setShowPropertiesPanel(false);
    // Lets the resize and the hidden panel take effect before the viewport is measured; the column
    // count is then taken from the real width.
    QCoreApplication::processEvents();
    const int gridWidth = grid().viewport()->width();
    const int columns = LibraryGrid::columnCount(gridWidth);
    // With a single column, cards[columns - 1] would be the first card itself and the row check
    // would prove nothing. The five cards also leave one to start the second row as long as there
    // are at most four columns.
    ASSERT_GE(columns, 2);
    const QList<DocumentCard*> cards = grid().cards();
    EXPECT_EQ(cards[0]->y(), cards[columns - 1]->y());
    EXPECT_GT(cards[columns]->y(), cards[0]->y());
    EXPECT_GE(cards[0]->width(), LibraryGrid::minimumColumnWidth);
    EXPECT_EQ(cards[0]->x(), LibraryGrid::padding);
}

} // namespace
} // namespace korvel
