/*
 * Sends key events straight to the canvas view and checks which ones it takes and what they
 * change. A key that the canvas has no use for must come back unaccepted with scene, selection,
 * tool and history as they were. Bound keys are accepted even when there is nothing for them to
 * do. Tables cover the digit keys and the keys passed on, and single tests cover the editing
 * commands, Escape and Shift.
 */
#include "CanvasWindow.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Boxes are 80 x 50 at y = 100, so tests differ only in id, x and lock. Having internal linkage,
// the helper does not clash with others of the same name.
KorvelElement rectangle(const QString& id, double x, bool locked = false)
{
    KorvelElement e = KorvelElement::make(ElementType::rectangle, x, 100, 80, 50);
    e.id = id;
    e.locked = locked;
    return e;
}

// Sends a key press to the canvas; true when the canvas took it.
bool type(test::CanvasWindow& window, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
{
    window.clock.advance(1);
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&window.view, &event);
    // A QKeyEvent starts out accepted, so false means that the handler explicitly ignored it.
    return event.isAccepted();
}

struct DigitCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    ToolType tool;
};

class DigitKeyTest : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitKeyTest, DigitsPickTools)
{
    test::CanvasWindow window;
    // Starts from the hand tool because no digit picks it. Each case, select included, must
    // therefore change the tool to pass.
    window.appState.setActiveTool(ToolType::hand);
    EXPECT_TRUE(type(window, GetParam().key, GetParam().modifiers));
    EXPECT_EQ(window.appState.activeTool(), GetParam().tool);
}

// The last three cases show that Control, Alt or the keypad flag does not stop a digit from
// picking its tool.
INSTANTIATE_TEST_SUITE_P(Digits, DigitKeyTest,
    ::testing::Values(DigitCase{Qt::Key_1, {}, ToolType::select}, DigitCase{Qt::Key_2, {}, ToolType::rectangle},
        DigitCase{Qt::Key_3, {}, ToolType::diamond}, DigitCase{Qt::Key_4, {}, ToolType::ellipse},
        DigitCase{Qt::Key_5, {}, ToolType::arrow}, DigitCase{Qt::Key_6, {}, ToolType::line},
        DigitCase{Qt::Key_7, {}, ToolType::freedraw}, DigitCase{Qt::Key_8, {}, ToolType::text},
        DigitCase{Qt::Key_9, {}, ToolType::image}, DigitCase{Qt::Key_0, {}, ToolType::eraser},
        DigitCase{Qt::Key_1, Qt::ControlModifier, ToolType::select},
        DigitCase{Qt::Key_4, Qt::KeypadModifier, ToolType::ellipse},
        DigitCase{Qt::Key_7, Qt::AltModifier, ToolType::freedraw}));

struct PassedKey {
    // Used as the test name suffix, so it must be unique and hold only characters that gtest
    // allows in names.
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
};

class PassedKeyTest : public ::testing::TestWithParam<PassedKey> {};

TEST_P(PassedKeyTest, KeysWithoutABindingPassOnAndChangeNothing)
{
    test::CanvasWindow window({rectangle("A", 100)});
    // With A selected and a drawing tool active, a key wrongly taken for duplicate, Escape or a
    // digit would show up in the checks below.
    window.appState.setSelectedElementIds({"A"});
    window.appState.setActiveTool(ToolType::rectangle);
    EXPECT_FALSE(type(window, GetParam().key, GetParam().modifiers));
    EXPECT_EQ(window.scene.elements().size(), 1);
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{"A"});
    EXPECT_EQ(window.appState.activeTool(), ToolType::rectangle);
    EXPECT_TRUE(window.history.undoStack().isEmpty());
}

// Several of these are near misses of real bindings: D needs Control without Shift, L needs
// Control with Shift, and the exclamation mark, which a US keyboard gives for Shift+1, must not
// count as the digit.
INSTANTIATE_TEST_SUITE_P(Keys, PassedKeyTest,
    ::testing::Values(PassedKey{"dWithoutControl", Qt::Key_D, {}},
        PassedKey{"controlShiftD", Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier},
        PassedKey{"controlL", Qt::Key_L, Qt::ControlModifier}, PassedKey{"exclamation", Qt::Key_Exclam, Qt::ShiftModifier},
        PassedKey{"letter", Qt::Key_Q, {}}, PassedKey{"arrowKey", Qt::Key_Left, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyTest, ControlDDuplicatesTheSelection)
{
    test::CanvasWindow window({rectangle("A", 100)});
    window.appState.setSelectedElementIds({"A"});
    EXPECT_TRUE(type(window, Qt::Key_D, Qt::ControlModifier));
    ASSERT_EQ(window.scene.elements().size(), 2);
    const KorvelElement& copy = window.scene.elements()[1];
    // The copy is shifted by 20, from 100 to 120, so it does not hide the original. It is appended
    // after the original and replaces it in the selection.
    EXPECT_DOUBLE_EQ(copy.x, 120);
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{copy.id});
    EXPECT_EQ(window.history.undoStack().size(), 1);
}

TEST(KeyTest, ControlCThenControlVPastesFromTheWindowsOwnClipboard)
{
    test::CanvasWindow window({rectangle("A", 100)});
    window.appState.setSelectedElementIds({"A"});
    EXPECT_TRUE(type(window, Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(window.scene.elements().size(), 1);
    // Copying only fills the clipboard held in the app state; the scene changes with the paste,
    // which uses the same shift of 20 as duplicating.
    EXPECT_EQ(window.appState.clipboard().size(), 1);
    EXPECT_TRUE(type(window, Qt::Key_V, Qt::ControlModifier));
    ASSERT_EQ(window.scene.elements().size(), 2);
    EXPECT_DOUBLE_EQ(window.scene.elements()[1].x, 120);
}

TEST(KeyTest, ControlShiftLUnlocksEverything)
{
    // Nothing is selected, and C is already unlocked: the command works on the whole scene, and
    // freeing both A and B makes one step.
    test::CanvasWindow window({rectangle("A", 100, true), rectangle("B", 300, true), rectangle("C", 500)});
    EXPECT_TRUE(type(window, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier));
    for (const KorvelElement& e : window.scene.elements())
        EXPECT_FALSE(e.locked) << e.id.toStdString();
    EXPECT_EQ(window.history.undoStack().size(), 1);
}

TEST(KeyTest, DeleteRemovesTheUnlockedSelectedElementsAndEmptiesTheSelection)
{
    // Both keys must behave alike, so each gets a window of its own with untouched elements and
    // history.
    for (const int key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        test::CanvasWindow window({rectangle("A", 100, true), rectangle("B", 300), rectangle("C", 500)});
        window.appState.setSelectedElementIds({"A", "B"});
        window.clock.advance(1);
        // The baseline is captured after the selection is set, because undo restores the selection
        // along with the elements. It is the first of the two steps expected below.
        window.history.capture(window.scene, window.appState);
        EXPECT_TRUE(type(window, key));
        EXPECT_FALSE(window.scene.elements()[0].isDeleted) << "locked";
        EXPECT_TRUE(window.scene.elements()[1].isDeleted);
        EXPECT_FALSE(window.scene.elements()[2].isDeleted);
        // The selection is emptied completely, even of the locked A, which is still in the scene.
        EXPECT_TRUE(window.appState.selectedElementIds().isEmpty());
        ASSERT_EQ(window.history.undoStack().size(), 2);
        window.history.undo(window.scene, window.appState);
        EXPECT_FALSE(window.scene.elements()[1].isDeleted);
        EXPECT_EQ(window.appState.selectedElementIds(), (QSet<QString>{"A", "B"}));
    }
}

TEST(KeyTest, DeleteWithNothingSelectedChangesNothing)
{
    test::CanvasWindow window({rectangle("A", 100)});
    // The key is still accepted, unlike one without a binding, but no step is recorded for a
    // deletion that removed nothing.
    EXPECT_TRUE(type(window, Qt::Key_Backspace));
    EXPECT_FALSE(window.scene.elements()[0].isDeleted);
    EXPECT_TRUE(window.history.undoStack().isEmpty());
}

TEST(KeyTest, EscapeEmptiesTheSelectionAndPicksTheSelectTool)
{
    test::CanvasWindow window({rectangle("A", 100)});
    window.appState.setSelectedElementIds({"A"});
    window.appState.setActiveTool(ToolType::rectangle);
    EXPECT_TRUE(type(window, Qt::Key_Escape));
    EXPECT_TRUE(window.appState.selectedElementIds().isEmpty());
    EXPECT_EQ(window.appState.activeTool(), ToolType::select);
    // The cursor has to follow the tool as well, so the drawing tool's cursor must not linger.
    EXPECT_EQ(window.view.cursor().shape(), Qt::ArrowCursor);
}

TEST(KeyTest, ShiftIsTakenFromEachKeyForTheTools)
{
    test::CanvasWindow window;
    // As the window system reports them: the modifiers before the key.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&window.view, &down);
    EXPECT_TRUE(window.appState.shiftPressed());
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&window.view, &up);
    EXPECT_FALSE(window.appState.shiftPressed());
}

} // namespace
} // namespace korvel
