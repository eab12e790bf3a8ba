/*
 * Drives the editing of text on the canvas from the outside and checks what it leaves in the
 * scene, the selection, the history and the editing flags. An editor opens through a click with
 * the text tool or a double click on a text, takes key events, and ends through Return, Escape or
 * a press on the canvas. Ending with words commits them trimmed, ending without any removes the
 * text, and Escape removes it whatever it says. The last group needs no canvas: it asks a lone
 * editor which keys it keeps from menu shortcuts.
 */
#include "CanvasWindow.h"

#include "canvas/InPlaceTextEditor.h"
#include "render/TextBlock.h"

#include <QTest>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Sets the box by hand to 120 by 30, so that tests can aim at it without knowing font metrics: by
// default it spans (100, 100) to (220, 130), and a double click at (150, 110) hits it.
KorvelElement text(const QString& id, const QString& words, double x = 100, double y = 100)
{
    KorvelElement e = KorvelElement::newText({x, y}, words);
    e.id = id;
    e.width = 120;
    e.height = 30;
    e.textData->fontFamily = FontFamily::normal;
    return e;
}

// Expected sizes are measured with the same TextBlock class rather than written as numbers,
// because font metrics differ between machines. The default size of 20 is that of a new text.
QSizeF measured(const QString& words, FontFamily family = FontFamily::normal, double size = 20)
{
    return TextBlock::forTextData(TextElementData{size, family, TextAlign::left, words}).naturalSize();
}

// GoogleTest builds a new fixture for each test, so no scene, history or editing flag carries over
// from one to the next.
class TextEditingTest : public ::testing::Test {
protected:
    // Null while nothing is edited. Ask again after each step instead of keeping the pointer: the
    // widget is deleted once its editing has ended.
    InPlaceTextEditor* editor() const { return window.view.textView(); }
    // Places a new text with the text tool.
    void placeText(QPointF at)
    {
        window.appState.setActiveTool(ToolType::text);
        window.click(at);
    }
    void typeInEditor(const QString& words)
    {
        // A failed ASSERT in a helper leaves the helper alone, not the test that called it. Tests
        // that go on to use the editor themselves check it first.
        ASSERT_NE(editor(), nullptr);
        QTest::keyClicks(editor(), words);
    }
    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        ASSERT_NE(editor(), nullptr);
        window.clock.advance(1);
        QTest::keyClick(editor(), Qt::Key(key), modifiers);
    }
    // The state after each way of ending an edit. The tool is expected to be select even where a
    // test chose another one while the editor was open.
    void expectClosed()
    {
        EXPECT_EQ(editor(), nullptr);
        EXPECT_FALSE(window.appState.isEditingText());
        EXPECT_FALSE(window.appState.editingElementId().has_value());
        EXPECT_EQ(window.appState.activeTool(), ToolType::select);
        // The editor leaves once control is back in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The view has let go of the editor by now, so editor() could not show a widget left
        // behind. Searching the children does.
        EXPECT_TRUE(window.view.findChildren<InPlaceTextEditor*>().isEmpty());
    }

    test::CanvasWindow window;
};

// The click is in view pixels, so the editor's corner stays at (100, 100) at each zoom. The font
// scales plainly, 20 to 40 to 60, but the box does not: at zoom 1 the text's 100 by 24 opens as
// 200 by 30, at zoom 2 its 200 by 48 opens as 200 by 50, and at zoom 3 it is exactly 300 by 72.
struct OpeningCase {
    double zoom;
    QRect geometry;
    int pixelSize;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class EditorGeometryTest : public TextEditingTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(EditorGeometryTest, ANewTextOpensAnEmptyEditorAtItsCornerScaledByTheZoom)
{
    window.appState.setZoom(GetParam().zoom);
    placeText({100, 100});
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(window.appState.isEditingText());
    const std::optional<QString> id = window.appState.editingElementId();
    ASSERT_TRUE(id);
    // The element holds the word "Text" from the moment it is placed, while the editor starts
    // empty.
    EXPECT_EQ(window.scene.getElement(*id)->textData->text, "Text");
    EXPECT_EQ(editor()->toPlainText(), "");
    EXPECT_EQ(editor()->geometry(), GetParam().geometry);
    EXPECT_EQ(editor()->font().pixelSize(), GetParam().pixelSize);
    EXPECT_TRUE(window.history.undoStack().isEmpty()) << "the placed text is recorded when its editing ends";
    EXPECT_FALSE(window.view.isDragging());
}

// A new text is 100 wide and 24 high with a 20-point font.
INSTANTIATE_TEST_SUITE_P(Zooms, EditorGeometryTest,
    ::testing::Values(OpeningCase{1, QRect(100, 100, 200, 30), 20}, OpeningCase{2, QRect(100, 100, 200, 50), 40},
        OpeningCase{3, QRect(100, 100, 300, 72), 60}));

TEST_F(TextEditingTest, ReturnCommitsSizesAndSelectsTheTextAsOneStep)
{
    placeText({100, 100});
    const QString id = *window.appState.editingElementId();
    typeInEditor("Hello there");
    press(Qt::Key_Return);
    expectClosed();
    const std::optional<KorvelElement> e = window.scene.getElement(id);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->textData->text, "Hello there");
    // The family is read from the element, since a new text need not use the default of
    // measured(). The committed box is the natural size plus 4 in each direction, with its corner
    // left in place.
    const QSizeF natural = measured("Hello there", e->textData->fontFamily);
    EXPECT_DOUBLE_EQ(e->width, natural.width() + 4);
    EXPECT_DOUBLE_EQ(e->height, natural.height() + 4);
    EXPECT_DOUBLE_EQ(e->x, 100);
    EXPECT_DOUBLE_EQ(e->y, 100);
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{id});
    EXPECT_TRUE(window.appState.canUndo());

    // Placing, typing and resizing make up a single entry, so undo removes the element itself and
    // redo returns it under the same id with the typed words.
    window.history.undo(window.scene, window.appState);
    EXPECT_FALSE(window.scene.getElement(id).has_value()) << "one undo takes the whole new text away";
    window.history.redo(window.scene, window.appState);
    EXPECT_EQ(window.scene.getElement(id)->textData->text, "Hello there");
}

TEST_F(TextEditingTest, ShiftReturnKeepsALineBreakAndTheTextGrowsToBothLines)
{
    placeText({100, 100});
    const QString id = *window.appState.editingElementId();
    typeInEditor("one");
    press(Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_NE(editor(), nullptr) << "Shift+Return does not commit";
    typeInEditor("two");
    press(Qt::Key_Return);
    expectClosed();
    const std::optional<KorvelElement> e = window.scene.getElement(id);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->textData->text, "one\ntwo");
    // Without the extra 4, the height must be that of two single lines.
    EXPECT_DOUBLE_EQ(e->height - 4, 2 * measured("one", e->textData->fontFamily).height());
}

// Spaces, a line break and a tab trim down to nothing, so Return removes the text instead of
// committing it. As it was both placed and removed within one edit, the history gets no entry.
TEST_F(TextEditingTest, OnlyWhiteSpaceRemovesTheNewText)
{
    placeText({100, 100});
    typeInEditor("   ");
    press(Qt::Key_Return, Qt::ShiftModifier);
    typeInEditor("\t ");
    press(Qt::Key_Return);
    expectClosed();
    EXPECT_TRUE(window.scene.elements().isEmpty());
    EXPECT_FALSE(window.appState.canUndo()) << "nothing was left to undo";
}

TEST_F(TextEditingTest, TrimmedTextKeepsItsInnerLineBreaks)
{
    placeText({100, 100});
    const QString id = *window.appState.editingElementId();
    typeInEditor("  a");
    press(Qt::Key_Return, Qt::ShiftModifier);
    press(Qt::Key_Return, Qt::ShiftModifier);
    typeInEditor("b  ");
    // This break ends the text and is trimmed along with the spaces before it. The two breaks
    // between the letters stay, which keeps the empty line.
    press(Qt::Key_Return, Qt::ShiftModifier);
    press(Qt::Key_Return);
    EXPECT_EQ(window.scene.getElement(id)->textData->text, "a\n\nb");
}

TEST_F(TextEditingTest, EscapeRemovesAnExistingTextAndUndoBringsItBack)
{
    window.scene.setElements({text("T", "Keep me")});
    window.doubleClick({150, 110});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->toPlainText(), "Keep me");
    // Taken after the editor has opened, so the difference counts just what Escape records: one
    // entry for the removal.
    const qsizetype before = window.history.undoStack().size();
    press(Qt::Key_Escape);
    expectClosed();
    EXPECT_FALSE(window.scene.getElement("T").has_value());
    EXPECT_EQ(window.history.undoStack().size(), before + 1);
    window.history.undo(window.scene, window.appState);
    ASSERT_TRUE(window.scene.getElement("T").has_value());
    EXPECT_EQ(window.scene.getElement("T")->textData->text, "Keep me");
}

// With the margin of 10 the box reaches to (230, 140), so (229, 139) is just inside it. Being
// locked does not stop a text from being edited, and Return without typing leaves its words as
// they were.
TEST_F(TextEditingTest, TheDoubleClickFindsTextsWithinTenOfTheirBoxLockedOnesToo)
{
    KorvelElement locked = text("T", "Locked words");
    locked.locked = true;
    window.scene.setElements({locked});
    // The box is (100, 100, 120, 30); 10 more on each side still counts.
    window.doubleClick({229, 139});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(window.appState.editingElementId(), std::optional<QString>("T"));
    press(Qt::Key_Return);
    expectClosed();
    EXPECT_EQ(window.scene.getElement("T")->textData->text, "Locked words");
}

// The word "Text" is treated as a placeholder even in a text that was there before. The editor
// opens empty, so Return without typing counts as an empty text and removes the element.
TEST_F(TextEditingTest, ATextThatSaysTextOpensEmptyAndReturnRemovesIt)
{
    window.scene.setElements({text("T", "Text")});
    window.doubleClick({150, 110});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->toPlainText(), "");
    press(Qt::Key_Return);
    expectClosed();
    EXPECT_FALSE(window.scene.getElement("T").has_value());
}

TEST_F(TextEditingTest, APressOnTheCanvasCommitsAndStartsNothingElse)
{
    window.scene.setElements({text("T", "Existing", 400, 300)});
    placeText({100, 100});
    const QString id = *window.appState.editingElementId();
    typeInEditor("Hi");
    window.appState.setActiveTool(ToolType::rectangle);
    // The gesture starts inside the other text, whose box is (400, 300, 120, 30), with the
    // rectangle tool chosen. It could draw, select or move, but the press is used up by ending the
    // edit.
    window.gesture({420, 310}, {600, 500});
    expectClosed();
    EXPECT_EQ(window.scene.getElement(id)->textData->text, "Hi");
    EXPECT_EQ(window.scene.elements().size(), 2) << "no rectangle";
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{id}) << "nothing else selected";
    EXPECT_DOUBLE_EQ(window.scene.getElement("T")->x, 400) << "nothing moved";
}

TEST_F(TextEditingTest, KeysWhileEditingNeverReachTheCanvas)
{
    window.scene.setElements({text("T", "Words")});
    window.doubleClick({150, 110});
    ASSERT_NE(editor(), nullptr);
    // Sent to the view itself, past the editor. With no edit going on, the 2 key would choose the
    // rectangle tool, as the next test shows.
    for (const int key : {int(Qt::Key_2), int(Qt::Key_Backspace), int(Qt::Key_Escape)}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&window.view, &event);
    }
    EXPECT_EQ(window.appState.activeTool(), ToolType::select);
    EXPECT_NE(editor(), nullptr);
    EXPECT_FALSE(window.scene.getElement("T")->isDeleted);
}

// With no text record there is nothing to edit, so the double click selects the element instead.
// No editing flag may stay set, or the canvas would go on holding back keys; the click and the key
// at the end check that it does not.
TEST_F(TextEditingTest, ATextWithoutItsTextRecordIsLeftToTheSelectTool)
{
    KorvelElement bare = KorvelElement::make(ElementType::text, 100, 100, 120, 30);
    bare.id = "T";
    window.scene.setElements({bare});
    window.doubleClick({150, 110});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(window.appState.isEditingText());
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{"T"});
    // The canvas still answers presses and keys.
    window.click({500, 400});
    EXPECT_TRUE(window.appState.selectedElementIds().isEmpty());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier);
    QApplication::sendEvent(&window.view, &key);
    EXPECT_EQ(window.appState.activeTool(), ToolType::rectangle);
}

// An id that is not in the scene opens no editor, and the flags set beforehand must be cleared all
// the same. Finishing without an editor clears them too and records nothing.
TEST_F(TextEditingTest, EditingFlagsWithoutAnEditorAreClearedAgain)
{
    window.appState.setIsEditingText(true);
    window.appState.setEditingElementId(QStringLiteral("missing"));
    window.view.startTextEditing("missing");
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(window.appState.isEditingText());
    EXPECT_FALSE(window.appState.editingElementId().has_value());

    // Flags set by someone else are cleared by the next press alone.
    window.appState.setIsEditingText(true);
    window.view.finishTextEditing();
    EXPECT_FALSE(window.appState.isEditingText());
    EXPECT_TRUE(window.history.undoStack().isEmpty());
}

TEST_F(TextEditingTest, TheEditedTextIsNotDrawnWhileItsEditorIsOpen)
{
    KorvelElement big = text("T", "WWWWWWWW");
    big.textData->fontSize = 40;
    window.scene.setElements({big});
    const QImage before = window.view.grab().toImage();
    window.doubleClick({150, 110});
    ASSERT_NE(editor(), nullptr);
    // A grab includes child widgets and the selection's outline. With both out of the way, the
    // picture shows what the canvas itself paints.
    editor()->hide();
    window.appState.clearSelection();
    const QImage editing = window.view.grab().toImage();
    EXPECT_TRUE(before != editing);
    window.scene.setElements({});
    const QImage empty = window.view.grab().toImage();
    EXPECT_TRUE(editing == empty) << "only the background is left where the text was";
}

// The name becomes part of the test's name, so it must be unique and hold just letters, digits or
// underscores.
struct ClaimCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool claimed;
};

class EditorKeyClaimTest : public ::testing::TestWithParam<ClaimCase> {};

// Qt sends ShortcutOverride before it looks for a matching shortcut. A widget that accepts it gets
// the key as an ordinary press, and the shortcut does not fire.
TEST_P(EditorKeyClaimTest, TheEditorKeepsItsKeysFromMenuShortcuts)
{
    QKeyEvent event(QEvent::ShortcutOverride, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(InPlaceTextEditor::claimsKey(event), GetParam().claimed);
    InPlaceTextEditor editor("x", QFont(), Qt::black, 20);
    // Events start out accepted. Without this, a key the editor leaves alone would still look
    // claimed afterwards.
    event.ignore();
    QApplication::sendEvent(&editor, &event);
    EXPECT_EQ(event.isAccepted(), GetParam().claimed);
}

// Plain typing and the editing commands with Control belong to the editor. Control with D or S is
// left over, so those menu entries still work while a text is edited.
INSTANTIATE_TEST_SUITE_P(Keys, EditorKeyClaimTest,
    ::testing::Values(ClaimCase{"backspace", Qt::Key_Backspace, {}, true}, ClaimCase{"letter", Qt::Key_A, {}, true},
        ClaimCase{"digit", Qt::Key_1, {}, true}, ClaimCase{"shiftedLetter", Qt::Key_A, Qt::ShiftModifier, true},
        ClaimCase{"undo", Qt::Key_Z, Qt::ControlModifier, true},
        ClaimCase{"selectAll", Qt::Key_A, Qt::ControlModifier, true},
        ClaimCase{"paste", Qt::Key_V, Qt::ControlModifier, true},
        ClaimCase{"duplicateIsTheMenus", Qt::Key_D, Qt::ControlModifier, false},
        ClaimCase{"saveIsTheMenus", Qt::Key_S, Qt::ControlModifier, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvel
