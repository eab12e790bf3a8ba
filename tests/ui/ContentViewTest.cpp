/*
 * Runs a ContentView against a library folder and checks when the drawing on the canvas is written
 * to the library and when it is left alone. The usual path is that draw() puts elements in the
 * scene, a navigation, close or replacement saves them, and storedElements() or libraryHolds()
 * reads them back. The state to watch is currentDocId(): while it is set, a save overwrites that
 * entry, and once it is empty the next save adds a new one. Navigation, panel visibility and two
 * static helpers are covered at the end.
 */
#include "ElementPrinting.h"
#include "LibraryWindow.h"
#include "ScriptedFileDialogs.h"
#include "document/ImageStore.h"
#include "editor/History.h"
#include "ui/ContentView.h"
#include "ui/DocumentCard.h"
#include "ui/FileMenuCommands.h"
#include "ui/LibraryGrid.h"
#include "ui/NewDrawingButton.h"
#include "ui/RelativeDate.h"
#include "ui/Sidebar.h"
#include "ui/SidebarRow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace korvel {
namespace {

using test::actionNamed;

// Image bytes for the new drawing test, which needs the image store to hold something before it
// can check that it was emptied.
const QByteArray kPixelPNG = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

class ContentViewTest : public test::LibraryWindow {};

TEST_F(ContentViewTest, StartsOnAnEmptyCanvasWithTheLibraryFolderAndNoTasks)
{
    // The spy is attached before show(), and the first round of events runs while the window is
    // still hidden. The zero count after it proves that construction alone posts nothing.
    QSignalSpy shown(&window, &ContentView::firstShown);
    EXPECT_EQ(window.selectedNav(), "Canvas");
    EXPECT_FALSE(window.currentDocId());
    EXPECT_TRUE(QFileInfo(library.folder.path()).isDir());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 0);

    window.show();
    EXPECT_EQ(shown.count(), 0); // posted, never during construction or show
    QCoreApplication::processEvents();
    // Hiding and showing again would give a count of 2 if the signal were tied to every show and
    // not just to the first.
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(ContentViewTest, EmptyOrDeletedDrawingsNeverReachTheLibrary)
{
    // A deleted element stays in the scene's list with its flag set, so a check for an empty list
    // alone would save this drawing.
    KorvelElement deleted = KorvelElement::newRectangle(QPointF(), QSizeF(10, 10));
    deleted.isDeleted = true;
    for (const QList<KorvelElement>& elements : {QList<KorvelElement>{}, QList<KorvelElement>{deleted}}) {
        // The previous pass ended in a closed window. Going back to the canvas first makes the
        // move to All Drawings a real departure, which is what triggers a save.
        window.setSelectedNav("Canvas");
        window.scene().setElements(elements);
        window.setSelectedNav("All Drawings");
        window.newDrawing();
        window.close();
        EXPECT_TRUE(library.store.documents().isEmpty());
        EXPECT_FALSE(window.currentDocId());
    }
    // Looks at the folder itself, so a drawing file written without an entry in the store is
    // caught too.
    EXPECT_EQ(library.folder.entries(), QStringList());
}

TEST_F(ContentViewTest, LeavingTheCanvasSavesIntoOneEntryAndLibraryTripsSaveNothing)
{
    const QList<KorvelElement> drawn = draw();
    window.history().capture(window.scene(), window.appState());
    // Set by hand to show that a save into the library does not clear it: the flag must still be
    // true after the navigation below.
    window.appState().setHasUnsavedChanges(true);
    const auto undoDepth = window.history().undoStack().size();

    window.setSelectedNav("All Drawings");
    ASSERT_EQ(library.store.documents().size(), 1);
    // A copy, so the later checks compare with the entry as it stood after the first save, even
    // though the store changes it.
    const DocumentMeta first = library.store.documents()[0];
    EXPECT_EQ(window.currentDocId(), first.id);
    EXPECT_EQ(storedElements(first.id), drawn);
    EXPECT_TRUE(window.appState().hasUnsavedChanges());
    EXPECT_EQ(window.history().undoStack().size(), undoDepth);

    // Between library views and back to the canvas: nothing is written.
    library.clock.advance(60);
    // The clock has moved 60 seconds since the save, so a needless write would show up as a
    // different modifiedAt in the comparison that follows.
    for (const char* nav : {"Recents", "Favorites", "Trash", "Canvas"})
        window.setSelectedNav(nav);
    EXPECT_EQ(library.store.documents(), QList<DocumentMeta>{first});

    // Leaving again writes into the same entry.
    const QList<KorvelElement> changed = draw(100);
    // currentDocId still names the first entry, so the changed elements overwrite it. The time is
    // greater because of the 60 seconds added above.
    window.setSelectedNav("Recents");
    ASSERT_EQ(library.store.documents().size(), 1);
    EXPECT_EQ(library.store.documents()[0].id, first.id);
    EXPECT_GT(library.store.documents()[0].modifiedAt, first.modifiedAt);
    EXPECT_EQ(storedElements(first.id), changed);

    // Once its entry is deleted for good, the drawing gets a new one.
    library.store.trash(first.id);
    // The grid shows the cards of the selected view, so the trashed entry can be reached only
    // after moving to Trash.
    window.setSelectedNav("Trash");
    ASSERT_EQ(window.libraryGrid().cards().size(), 1);
    QMenu* menu = window.libraryGrid().menuFor(*window.libraryGrid().cards()[0]);
    actionNamed(*menu, "Delete Permanently")->trigger();
    // The menu belongs to the caller of menuFor, here and in the tests below that hold it in a
    // unique_ptr.
    delete menu;
    EXPECT_FALSE(window.currentDocId());
    // The canvas still holds the changed drawing, but its entry is gone and currentDocId is empty.
    // Going in and out once more therefore saves it under a new id.
    window.setSelectedNav("Canvas");
    window.setSelectedNav("All Drawings");
    ASSERT_EQ(library.store.documents().size(), 1);
    EXPECT_NE(library.store.documents()[0].id, first.id);
    EXPECT_EQ(window.currentDocId(), library.store.documents()[0].id);
}

TEST_F(ContentViewTest, DeletingAnotherEntryForGoodKeepsTheWindowsEntry)
{
    fillLibrary(1);
    // Read while this is the only entry, so index 0 cannot be the window's own drawing, which is
    // saved further down.
    const QString other = library.store.documents()[0].id;
    draw();
    window.saveToLibrary();
    const auto mine = window.currentDocId();
    ASSERT_TRUE(mine);
    library.store.trash(other);
    window.setSelectedNav("Trash");
    // Only the other entry was trashed, so the first card in this view is that one.
    QMenu* menu = window.libraryGrid().menuFor(*window.libraryGrid().cards()[0]);
    actionNamed(*menu, "Delete Permanently")->trigger();
    delete menu;
    // The id is dropped only when the deleted entry is the window's own. Clearing it here would
    // make the next save add a duplicate.
    EXPECT_EQ(window.currentDocId(), mine);
}

TEST_F(ContentViewTest, NewDrawingSavesFirstThenClearsTheDrawingButNotTheViewOrHistory)
{
    const QList<KorvelElement> drawn = draw();
    AppState& state = window.appState();
    ASSERT_TRUE(state.images().addImage(kPixelPNG, "image/png"));
    window.history().capture(window.scene(), state);
    // Added after the first capture, so the history holds a real change that must survive the new
    // drawing.
    window.scene().addElement(KorvelElement::newEllipse(QPointF(5, 5), QSizeF(20, 20)));
    window.history().capture(window.scene(), state);
    state.setCanUndo(true);
    state.setSelectedElementIds({drawn[0].id});
    state.setActiveTool(ToolType::ellipse);
    state.setCurrentFileURL(QUrl::fromLocalFile(library.folder.filePath("mine.korvel")));
    state.setCustomDocumentName(QString("Mine"));
    state.setHasUnsavedChanges(true);
    state.setZoom(2);
    state.setGridEnabled(false);
    state.setCanvasBackground("#F4F1EA");
    state.setStrokeColor("#D9534F");
    // Holds the drawn elements and the ellipse. The saved entry is compared with this list, not
    // with drawn, which lacks the ellipse.
    const QList<KorvelElement> before = window.scene().elements();
    const auto undoDepth = window.history().undoStack().size();
    // This already saves the drawing. newDrawing() then starts from a library view, and any save
    // it makes must go into the same entry, hence the count of one below.
    window.setSelectedNav("Recents");
    library.clock.advance(5);

    window.newDrawing();
    ASSERT_EQ(library.store.documents().size(), 1);
    // The entry takes its name from the custom document name, which must therefore be read before
    // newDrawing() clears it.
    EXPECT_EQ(library.store.documents()[0].name, "Mine");
    EXPECT_EQ(storedElements(library.store.documents()[0].id), before);

    // From here to the navigation check: everything that belongs to the drawing is reset,
    // including its links to a file and to a library entry.
    EXPECT_TRUE(window.scene().elements().isEmpty());
    EXPECT_TRUE(state.images().files().isEmpty());
    EXPECT_TRUE(state.selectedElementIds().isEmpty());
    EXPECT_EQ(state.activeTool(), ToolType::select);
    EXPECT_FALSE(state.currentFileURL());
    EXPECT_FALSE(state.customDocumentName());
    EXPECT_FALSE(state.hasUnsavedChanges());
    EXPECT_FALSE(window.currentDocId());
    EXPECT_EQ(window.selectedNav(), "Canvas");

    // Zoom, grid, background and stroke colour belong to the window rather than to the drawing, so
    // they keep the values set above.
    EXPECT_EQ(state.zoom(), 2);
    EXPECT_FALSE(state.gridEnabled());
    EXPECT_EQ(state.canvasBackground(), "#F4F1EA");
    EXPECT_EQ(state.strokeColor(), "#D9534F");
    // The same depth means that newDrawing() neither clears the history nor records a step, and so
    // undo stays available.
    EXPECT_EQ(window.history().undoStack().size(), undoDepth);
    EXPECT_TRUE(state.canUndo());
}

TEST_F(ContentViewTest, OpeningALibraryDrawingReplacesTheCanvasAndRecordsOneStep)
{
    fillLibrary(1);
    const DocumentMeta doc = library.store.documents()[0];
    // This drawing has no library entry yet, so opening another one has to create an entry for it:
    // one filled in plus this one makes two.
    const QList<KorvelElement> mine = draw();
    window.history().capture(window.scene(), window.appState());
    window.appState().setSelectedElementIds({mine[0].id});
    window.appState().setActiveTool(ToolType::text);
    window.appState().setCurrentFileURL(QUrl::fromLocalFile("/tmp/elsewhere.korvel"));
    window.appState().setCanvasBackground("#FFF8E5");

    library.clock.advance(1);
    window.openDocument(doc);
    EXPECT_TRUE(libraryHolds(mine)); // saved first, as a new entry
    EXPECT_EQ(library.store.documents().size(), 2);
    EXPECT_EQ(window.scene().elements(), storedElements(doc.id));
    EXPECT_TRUE(window.appState().selectedElementIds().isEmpty());
    EXPECT_EQ(window.appState().documentName(), "Drawing 1");
    // The file address set above belonged to the replaced drawing. Keeping it would tie the opened
    // library drawing to an unrelated file.
    EXPECT_FALSE(window.appState().currentFileURL());
    EXPECT_EQ(window.currentDocId(), doc.id);
    EXPECT_EQ(window.appState().activeTool(), ToolType::select);
    EXPECT_EQ(window.selectedNav(), "Canvas");
    EXPECT_EQ(window.appState().canvasBackground(), "#FFF8E5"); // the document's view settings are not used
    // The capture before opening only set the baseline, so the single step on the stack is the
    // opening itself.
    EXPECT_EQ(window.history().undoStack().size(), 1);
    EXPECT_TRUE(window.appState().canUndo());
    EXPECT_FALSE(window.appState().canRedo());
    EXPECT_TRUE(window.appState().hasUnsavedChanges()); // the capture after a baseline

    // Saving again writes back into the opened entry.
    window.setSelectedNav("All Drawings");
    // Still two, because currentDocId now names the opened entry and the save overwrites it.
    EXPECT_EQ(library.store.documents().size(), 2);
}

TEST_F(ContentViewTest, ALibraryDrawingThatCannotBeReadChangesNothing)
{
    fillLibrary(2);
    // Both entries are copied now, because the positions in allDrawings() shift when another
    // drawing is added below.
    const DocumentMeta missing = library.store.allDrawings()[0];
    const DocumentMeta corrupt = library.store.allDrawings()[1];
    // Removes the drawing file but leaves the entry in the store, so the library still lists a
    // drawing that it cannot load.
    QFile::remove(library.store.drawingURL(missing.id).toLocalFile());
    // Overwrites the stored file under its own name with JSON that breaks off inside a string.
    library.folder.write(QUrl(library.store.drawingURL(corrupt.id)).fileName(), "{\"type\": \"excal");
    fillLibrary(1);
    // Index 0 must now be the entry just added, the one that can still be read. The test relies on
    // allDrawings() putting it first, ahead of the two broken ones.
    window.openDocument(library.store.allDrawings()[0]);
    // A failed open must not move the window to the canvas, which can be seen only when it starts
    // from another view.
    window.setSelectedNav("All Drawings");
    const QList<KorvelElement> elements = window.scene().elements();
    const auto undoDepth = window.history().undoStack().size();

    for (const DocumentMeta& doc : {missing, corrupt}) {
        window.openDocument(doc);
        EXPECT_EQ(window.selectedNav(), "All Drawings");
        EXPECT_EQ(window.scene().elements(), elements);
        EXPECT_EQ(window.appState().documentName(), "Drawing 1");
        EXPECT_EQ(window.currentDocId(), library.store.allDrawings()[0].id);
        EXPECT_EQ(window.history().undoStack().size(), undoDepth);
    }
}

// Every flow that puts another drawing on the canvas keeps the one it
// replaces in the library.
TEST_F(ContentViewTest, EveryFlowThatReplacesTheDrawingSavesItFirst)
{
    test::ScriptedFileDialogs dialogs;
    // The callback hands out the scripted dialogs for whichever window asks, so File Open gets its
    // answer from the test and not from a real panel.
    FileMenuCommands menu{[&dialogs](ContentView&) -> FileDialogs& { return dialogs; }};
    Scene fileScene;
    fileScene.setElements({KorvelElement::newDiamond(QPointF(), QSizeF(9, 9))});
    // The window's state supplies the settings for the export. The elements come from the separate
    // scene, so the canvas is not touched.
    library.folder.write("file.korvel", *JSONExporter::exportDocument(fileScene, window.appState()));

    // A function and not a stored card, because the flows change the view first and must then take
    // the card that is shown at that moment.
    const auto firstCard = [this] { return window.libraryGrid().cards()[0]; };
    // Each flow but the last puts another drawing in place.
    const QList<std::pair<const char*, std::function<void()>>> flows = {
        {"sidebar New Drawing", [this] { window.sidebar().newDrawingButton().click(); }},
        {"sidebar plus", [this] { window.sidebar().plusButton().click(); }},
        {"sidebar row", [this] { emit window.sidebar().recentRows()[0]->clicked(); }},
        {"sidebar row Open", [this] {
             std::unique_ptr<QMenu> m(window.sidebar().menuFor(library.store.recents()[0]));
             actionNamed(*m, "Open")->trigger();
         }},
        {"library Create a drawing", [this] {
             window.setSelectedNav("Recents");
             emit window.libraryGrid().newDrawingRequested();
         }},
        {"library card double click", [this, firstCard] {
             window.setSelectedNav("All Drawings");
             QTest::mouseDClick(firstCard(), Qt::LeftButton);
         }},
        {"library card Open", [this, firstCard] {
             window.setSelectedNav("All Drawings");
             std::unique_ptr<QMenu> m(window.libraryGrid().menuFor(*firstCard()));
             actionNamed(*m, "Open")->trigger();
         }},
        {"File New Drawing", [&menu] { menu.newDrawing(); }},
        {"File Open", [&] {
             dialogs.choose(library.folder.filePath("file.korvel"));
             menu.openFile();
         }},
        {"title bar Open", [this] { window.openWith([] { return true; }); }},
    };
    window.show();
    // The File menu commands act on the active window, so without this line the two File flows
    // would do nothing.
    QApplication::setActiveWindow(&window);
    // The sidebar row and library card flows need at least one stored drawing to open.
    fillLibrary(1);
    double x = 0;
    for (const auto& [name, flow] : flows) {
        SCOPED_TRACE(name);
        window.setSelectedNav("Canvas");
        // The position moves on by 50 in each pass (50, 100, 150 and so on), so a drawing saved by
        // an earlier flow cannot pass for this one.
        const QList<KorvelElement> drawn = draw(x += 50);
        // Created anew in each pass, after draw(), so the count covers this flow alone.
        QSignalSpy replaced(&window.appState(), &AppState::drawingReplaced);
        flow();
        EXPECT_TRUE(libraryHolds(drawn));
        // The title bar callback returns true without touching the scene, so no replacement is
        // signalled. The save has to happen all the same, before the callback runs.
        EXPECT_EQ(replaced.count(), name == flows.last().first ? 0 : 1);
    }
}

TEST_F(ContentViewTest, AnOpenedFileBelongsToNoLibraryEntry)
{
    draw();
    window.saveToLibrary();
    ASSERT_TRUE(window.currentDocId());
    // False means that nothing was opened, so the window keeps its entry. True, below, cuts the
    // link even though this callback changes no elements.
    window.openWith([] { return false; });
    EXPECT_TRUE(window.currentDocId());
    window.openWith([] { return true; });
    EXPECT_FALSE(window.currentDocId());
    window.saveToLibrary();
    // The canvas still shows the same elements, but with the link gone they are stored a second
    // time instead of overwriting the first entry.
    EXPECT_EQ(library.store.documents().size(), 2);
}

TEST_F(ContentViewTest, ClosingTheWindowKeepsItsDrawing)
{
    window.show();
    const QList<KorvelElement> drawn = draw();
    window.close();
    EXPECT_TRUE(libraryHolds(drawn));
}

TEST_F(ContentViewTest, ThePropertiesSlotShowsOnTheCanvasWhileAskedFor)
{
    window.show();
    EXPECT_EQ(window.propertiesSlot().width(), ContentView::propertiesSlotWidth);
    EXPECT_TRUE(window.propertiesSlot().isVisible());
    window.appState().setShowPropertiesPanel(false);
    EXPECT_FALSE(window.propertiesSlot().isVisible());
    window.appState().setShowPropertiesPanel(true);
    // The panel is still asked for at this point. The slot needs both that setting and the canvas
    // view to be visible.
    window.setSelectedNav("Trash");
    EXPECT_FALSE(window.propertiesSlot().isVisible());
    EXPECT_TRUE(window.libraryGrid().isVisible());
    EXPECT_FALSE(window.canvasPage().isVisible());
    window.setSelectedNav("Canvas");
    EXPECT_TRUE(window.propertiesSlot().isVisible());
    EXPECT_TRUE(window.canvasPage().isVisible());
}

TEST_F(ContentViewTest, NavigationFollowsTheSidebarAndWritesOnlyChanges)
{
    QSignalSpy changed(&window, &ContentView::selectedNavChanged);
    const QList<SidebarRow*> rows = window.sidebar().navRows();
    // Stops the test before the fixed row indexes below could run past the end of the list.
    ASSERT_EQ(rows.size(), 5);
    emit rows[2]->clicked();
    EXPECT_EQ(window.selectedNav(), "Recents");
    // A second click on the selected row must not signal again, so the count stays at 1.
    emit rows[2]->clicked();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(rows[2]->isSelected());
    EXPECT_FALSE(rows[0]->isSelected());
    EXPECT_EQ(window.libraryGrid().selectedNav(), "Recents");
}

TEST(ContentViewFunctions, IconForNav)
{
    // The match is exact and case-sensitive: "trash" in lower case and an empty name both fall
    // back to the folder icon that Canvas also gets.
    const QList<std::pair<QString, QString>> cases = {
        {"All Drawings", "doc.text"}, {"Recents", "clock"}, {"Favorites", "heart"}, {"Trash", "trash"},
        {"Canvas", "folder"},         {"trash", "folder"},  {"", "folder"},
    };
    for (const auto& [nav, icon] : cases)
        EXPECT_EQ(ContentView::iconForNav(nav), icon) << nav.toStdString();
}

TEST(ContentViewFunctions, RelativeDateTakesTheLargestUnitAndTheDirection)
{
    using Unit = RelativeDate::Unit;
    // A fixed moment, so the results do not depend on when the test runs.
    const double now = 1'700'000'000;
    struct Case {
        double offset;
        qint64 count;
        Unit unit;
        bool future;
    };
    // Counts are cut, not rounded: 13 days before now is 13 / 7, so 1 week, and 3 hours 5 seconds
    // is 3 hours. 3 × 366 days is 1098 days, enough for 3 full years. An offset of zero counts as
    // the past.
    const QList<Case> cases = {
        {0, 0, Unit::second, false},           {-59, 59, Unit::second, false},
        {-90, 1, Unit::minute, false},         {-3 * 3600 - 5, 3, Unit::hour, false},
        {2 * 86400, 2, Unit::day, true},       {-13 * 86400, 1, Unit::week, false},
        {-45 * 86400, 1, Unit::month, false},  {3 * 366 * 86400, 3, Unit::year, true},
    };
    for (const Case& c : cases) {
        const RelativeDate date = RelativeDate::between(now + c.offset, now);
        EXPECT_EQ(date.count, c.count) << c.offset;
        EXPECT_EQ(date.unit, c.unit) << c.offset;
        EXPECT_EQ(date.inFuture, c.future) << c.offset;
    }
    EXPECT_EQ(ContentView::relativeDate(now - 90, now), RelativeDate::between(now - 90, now).text());
    // The same distance in both directions must give different texts.
    EXPECT_NE(ContentView::relativeDate(now - 90, now), ContentView::relativeDate(now + 90, now));
    // An infinite time has no meaningful distance, so the count is 0 instead of a conversion from
    // infinity to an integer.
    EXPECT_EQ(RelativeDate::between(qInf(), now).count, 0);
}

} // namespace
} // namespace korvel
