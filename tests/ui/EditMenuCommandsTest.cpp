/*
 * Tests the Edit menu commands with two windows that share one clipboard. A command works on the
 * active window: copying puts the selected elements on the clipboard as JSON under a private type,
 * and pasting reads them back with new ids and bindings fitted to the copies. Each test activates
 * a window, calls prepare() to set elements, selection and history baseline, then runs commands
 * and checks scene, selection and undo state. The order matters, because the baseline has to exist
 * before a later change can be undone.
 */
#include "ElementPrinting.h"
#include "TempLibrary.h"
#include "TempSettings.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "ui/ContentView.h"
#include "ui/EditMenuCommands.h"
#include "ui/ElementPasteboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// A 50 × 50 rectangle with an id chosen by the test, so that selections and bindings can refer to
// it by name.
KorvelElement shape(const QString& id, double x, bool locked = false)
{
    KorvelElement e = KorvelElement::newRectangle(QPointF(x, 0), QSizeF(50, 50));
    e.id = id;
    e.locked = locked;
    return e;
}

// Puts raw bytes on the clipboard without going through the copy command, so tests can offer data
// that copying would not produce. The clipboard takes ownership of the new object.
void putOnClipboard(const QByteArray& bytes, const QString& type = ElementPasteboard::mimeType)
{
    auto* data = new QMimeData;
    data->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Two windows on the same settings and library, with one set of commands that follows whichever is
// active.
class EditMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clipboard outlives a single test, so elements left by an earlier one could otherwise
        // be pasted here.
        QGuiApplication::clipboard()->clear();
        for (ContentView* w : {&first, &second})
            w->show();
        activate(&first);
    }

    // Switches the target of the commands. The refresh brings the enabled states up to date at
    // once, without waiting for events.
    void activate(ContentView* window)
    {
        QApplication::setActiveWindow(window);
        commands.refresh();
    }

    // Puts elements in a window's drawing, selects `selected` and records the baseline.
    void prepare(ContentView& window, const QList<KorvelElement>& elements, const QSet<QString>& selected)
    {
        // The capture comes last so that the baseline includes both the elements and the
        // selection.
        window.scene().setElements(elements);
        window.appState().setSelectedElementIds(selected);
        window.history().capture(window.scene(), window.appState());
    }

    // Settings and library stand before the windows that are built from them: members are created
    // in this order and destroyed in reverse.
    test::TempSettings settings;
    test::TempLibrary library;
    ContentView first{settings.preferences(), library.store};
    ContentView second{settings.preferences(), library.store};
    EditMenuCommands commands;
};

TEST_F(EditMenuTest, CopyInOneWindowPastesInAnotherWithBindingsKeptInside)
{
    KorvelElement box = shape("BOX", 0);
    // Each end of the binding has one partner inside the selection and one outside it, so the test
    // sees both outcomes: links that follow the copy and links that are dropped.
    box.boundElements = QList<BoundElement>{{"ARROW", "arrow"}, {"OTHER", "arrow"}};
    KorvelElement arrow = KorvelElement::newArrow(QPointF(0, 0), QPointF(100, 0));
    arrow.id = "ARROW";
    arrow.startBinding = ElementBinding{"BOX", 0, 4};
    arrow.endBinding = ElementBinding{"NOT COPIED", 0, 4};
    prepare(first, {box, arrow, shape("NOT COPIED", 300)}, {"BOX", "ARROW"});
    commands.copySelectedElements();

    activate(&second);
    // Gives the second window an empty baseline, without which the first paste would have nothing
    // to be undone to.
    prepare(second, {}, {});
    commands.pasteElements();
    commands.pasteElements();

    const QList<KorvelElement>& pasted = second.scene().elements();
    ASSERT_EQ(pasted.size(), 4);
    EXPECT_EQ(first.scene().elements().size(), 3);
    // Every paste adds two elements, so indexes 0 and 1 are from the first and 2 and 3 from the
    // second.
    const KorvelElement& boxCopy = pasted[2];
    const KorvelElement& arrowCopy = pasted[3];
    // The second paste also lands at 0 + 10, because the offset is taken from the copied position
    // and does not add up over pastes.
    EXPECT_EQ(boxCopy.x, 10);
    EXPECT_EQ(boxCopy.y, 10);
    EXPECT_EQ(boxCopy.seed, box.seed);
    EXPECT_NE(boxCopy.id, "BOX");
    EXPECT_NE(boxCopy.id, pasted[0].id);
    EXPECT_EQ(arrowCopy.startBinding->elementId, boxCopy.id);
    EXPECT_FALSE(arrowCopy.endBinding);
    // The link to ARROW now names the arrow's copy, and the one to OTHER is gone because that
    // element was not copied.
    EXPECT_EQ(boxCopy.boundElements, (QList<BoundElement>{{arrowCopy.id, "arrow"}}));
    EXPECT_EQ(second.appState().selectedElementIds(), (QSet<QString>{boxCopy.id, arrowCopy.id}));
    EXPECT_TRUE(second.appState().canUndo());
    EXPECT_TRUE(commands.undoAction()->isEnabled());
}

TEST_F(EditMenuTest, HostileClipboardDataPastesNothing)
{
    prepare(first, {shape("A", 0)}, {"A"});
    // One bad item is enough to refuse the whole paste. The deeply nested case must be turned down
    // without exhausting the stack.
    const std::pair<const char*, QByteArray> cases[] = {
        {"not JSON", "<svg/>"},
        {"an object", R"({"id":"A","type":"rectangle","x":0,"y":0,"width":1,"height":1})"},
        {"a number item", "[1]"},
        {"an item without an id", R"([{"type":"rectangle","x":0,"y":0,"width":1,"height":1}])"},
        {"an unknown kind", R"([{"id":"A","type":"blob","x":0,"y":0,"width":1,"height":1}])"},
        {"deep nesting", QByteArray(200000, '[')},
    };
    for (const auto& [name, bytes] : cases) {
        putOnClipboard(bytes);
        commands.pasteElements();
        EXPECT_EQ(first.scene().elements().size(), 1) << name;
        EXPECT_EQ(first.appState().selectedElementIds(), QSet<QString>{"A"}) << name;
        EXPECT_FALSE(first.history().canUndo()) << name;
    }
    // The content would be a valid empty paste, but under another type it must be ignored, so the
    // selection stays.
    putOnClipboard("[]", "text/plain");
    commands.pasteElements();
    EXPECT_EQ(first.appState().selectedElementIds(), QSet<QString>{"A"});

    // An empty array is a paste of nothing: the selection empties and is recorded.
    putOnClipboard("[]");
    commands.pasteElements();
    EXPECT_TRUE(first.appState().selectedElementIds().isEmpty());
    EXPECT_TRUE(first.history().canUndo());
}

TEST_F(EditMenuTest, CutAndDeleteSpareLockedElements)
{
    prepare(first, {shape("A", 0), shape("LOCKED", 100, true)}, {"A", "LOCKED"});
    commands.cut();
    EXPECT_TRUE(first.scene().elements()[0].isDeleted);
    EXPECT_FALSE(first.scene().elements()[1].isDeleted);
    EXPECT_TRUE(first.appState().selectedElementIds().isEmpty());
    // Cut copies the whole selection, locked element included, and only then deletes what is not
    // locked: two on the clipboard, one deleted.
    const auto onClipboard = ElementPasteboard::read();
    ASSERT_TRUE(onClipboard);
    EXPECT_EQ(onClipboard->size(), 2);

    first.appState().setSelectedElementIds({"LOCKED"});
    commands.deleteElements();
    EXPECT_FALSE(first.scene().elements()[1].isDeleted);
    // The selection empties even when the only selected element was spared.
    EXPECT_TRUE(first.appState().selectedElementIds().isEmpty());
}

TEST_F(EditMenuTest, DuplicateSelectAllAndUndo)
{
    KorvelElement deleted = shape("DELETED", 200);
    deleted.isDeleted = true;
    prepare(first, {shape("A", 0), shape("LOCKED", 100, true), deleted}, {"A"});
    commands.duplicateSelectedElements();
    commands.duplicateSelectedElements();
    // Three elements to begin with, deleted one included, plus one copy per call.
    ASSERT_EQ(first.scene().elements().size(), 5);
    EXPECT_EQ(first.scene().elements()[4].x, 20);

    commands.selectAll();
    // A and its two copies. Locked and deleted elements are left out.
    EXPECT_EQ(first.appState().selectedElementIds().size(), 3);
    EXPECT_FALSE(first.appState().selectedElementIds().contains("LOCKED"));
    EXPECT_FALSE(first.appState().selectedElementIds().contains("DELETED"));

    // One undo takes back both copies, from five elements to three, and one redo returns them
    // both.
    commands.undo();
    EXPECT_EQ(first.scene().elements().size(), 3);
    EXPECT_TRUE(commands.redoAction()->isEnabled());
    commands.redo();
    EXPECT_EQ(first.scene().elements().size(), 5);
}

TEST_F(EditMenuTest, EnabledStatesFollowTheActiveWindow)
{
    prepare(first, {shape("A", 0)}, {"A"});
    EXPECT_TRUE(commands.copyAction()->isEnabled());
    // No refresh() follows, so the action must react to the selection change by itself.
    first.appState().setSelectedElementIds({});
    EXPECT_FALSE(commands.copyAction()->isEnabled());
    first.appState().setSelectedElementIds({"A"});

    activate(&second);
    EXPECT_FALSE(commands.copyAction()->isEnabled());

    QApplication::setActiveWindow(nullptr);
    commands.refresh();
    for (QAction* action : {commands.undoAction(), commands.redoAction(), commands.cutAction(), commands.copyAction(),
                            commands.duplicateAction(), commands.deleteAction()})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // Paste and Select All stay enabled with no window active, so running them in that state has
    // to be harmless.
    EXPECT_TRUE(commands.pasteAction()->isEnabled());
    EXPECT_TRUE(commands.selectAllAction()->isEnabled());
    commands.selectAll();
    commands.pasteElements();
    EXPECT_EQ(first.appState().selectedElementIds(), QSet<QString>{"A"});
}

} // namespace
} // namespace korvel
