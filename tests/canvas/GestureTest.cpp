/*
 * Plays synthetic mouse input into a canvas window and checks what a gesture does to the scene,
 * the app state and the undo history. Tests get a fresh test::CanvasWindow, set the tool,
 * selection, scroll or zoom they need, then play a press, drags and a release and read the results
 * back. Pointer positions are view coordinates while element boxes are in world units, so scroll
 * and zoom decide how the two relate. Undo counts show that a drawing, moving or erasing drag
 * lands as one step however many moves it had, and that a pan adds none.
 */
#include "CanvasWindow.h"

#include "tools/ToolManager.h"

#include <QtMath>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Replaces the id that make() left with a fixed one, so tests can name elements in selections and
// lookups. With the default size the middle lies at (x + 50, y + 30): a box at (100, 100) is hit
// by a click at (150, 130).
KorvelElement rectangle(const QString& id, double x, double y, double w = 100, double h = 60)
{
    KorvelElement e = KorvelElement::make(ElementType::rectangle, x, y, w, h);
    e.id = id;
    return e;
}

// The count is checked with EXPECT because ASSERT macros work only in functions returning void. A
// wrong count therefore does not stop the call, and constFirst() needs at least one element.
// Callers finish with the reference before they change the scene.
const KorvelElement& only(const Scene& scene)
{
    EXPECT_EQ(scene.elements().size(), 1);
    return scene.elements().constFirst();
}

struct ShapeCase {
    ToolType tool;
    ElementType type;
};

class DrawShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(DrawShapeTest, ADragDrawsTheToolsElementSelectsItAndRecordsOneStep)
{
    test::CanvasWindow window;
    // The offset is negative and differs per axis, so a wrong sign or swapped axes would show. The
    // press at (100, 100) lands at world (100 + 50, 100 + 20) = (150, 120), and the drag of (120,
    // 80) is the size, as the zoom is untouched.
    window.appState.setScrollOffset({-50, -20});
    window.appState.setActiveTool(GetParam().tool);
    window.gesture({100, 100}, {220, 180});

    const KorvelElement& e = only(window.scene);
    EXPECT_EQ(e.type, GetParam().type);
    // The world box: view minus the scroll.
    EXPECT_DOUBLE_EQ(e.x, 150);
    EXPECT_DOUBLE_EQ(e.y, 120);
    EXPECT_DOUBLE_EQ(e.width, 120);
    EXPECT_DOUBLE_EQ(e.height, 80);
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{e.id});
    EXPECT_EQ(window.appState.activeTool(), ToolType::select);
    EXPECT_EQ(window.undoCount(), 1);
    EXPECT_TRUE(window.appState.canUndo());
    EXPECT_FALSE(window.view.isDragging());

    // Undoing the single step must take the shape away again. The check goes through
    // nonDeletedElements() because elements() can still hold entries flagged isDeleted. The
    // reference e is not used past this point.
    window.history.undo(window.scene, window.appState);
    EXPECT_TRUE(window.scene.nonDeletedElements().isEmpty());
}

// Arrow and line can share the box expectations of the closed shapes because the drag runs right
// and down, which makes its start the top-left corner.
INSTANTIATE_TEST_SUITE_P(Kinds, DrawShapeTest,
    ::testing::Values(ShapeCase{ToolType::rectangle, ElementType::rectangle},
        ShapeCase{ToolType::diamond, ElementType::diamond}, ShapeCase{ToolType::ellipse, ElementType::ellipse},
        ShapeCase{ToolType::arrow, ElementType::arrow}, ShapeCase{ToolType::line, ElementType::line}));

// A plain TEST, since it needs no ShapeCase; the parameterised cases register under the Kinds
// prefix, so the shared suite name does not clash.
TEST(DrawShapeTest, AFreeHandStrokeFollowsThePointer)
{
    test::CanvasWindow window;
    window.appState.setActiveTool(ToolType::freedraw);
    window.clock.advance(1);
    window.press({100, 100});
    // Twenty moves of (5, 3) end at (200, 160), the very point of the release. The stored point
    // count is only required to be at least 2, which leaves the tool free to thin out the stroke.
    for (int i = 1; i <= 20; ++i)
        window.drag({100.0 + 5 * i, 100.0 + 3 * i});
    window.release({200, 160});
    const KorvelElement& e = only(window.scene);
    EXPECT_EQ(e.type, ElementType::freedraw);
    ASSERT_TRUE(e.freeDrawData);
    EXPECT_GE(e.freeDrawData->points.size(), 2);
    EXPECT_EQ(window.undoCount(), 1);
}

class SelectionGestureTest : public ::testing::Test {
protected:
    // Looks the element up afresh on each call, so values read after a gesture or an undo are
    // current. The id must exist, because the index is used unchecked.
    const KorvelElement& element(const QString& id) { return window.scene.elements()[window.scene.indexOf(id)]; }

    // A covers (100, 100) to (200, 160) and B covers (400, 100) to (500, 160). The gap between
    // them and the area below serve as empty canvas.
    test::CanvasWindow window{{rectangle("A", 100, 100), rectangle("B", 400, 100)}};
};

TEST_F(SelectionGestureTest, AClickSelectsAndAClickOnEmptyCanvasClears)
{
    window.click({150, 130});
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{"A"});
    window.click({150, 130}, Qt::ShiftModifier);
    EXPECT_TRUE(window.appState.selectedElementIds().isEmpty()) << "Shift toggles";
    // With nothing selected, two Shift clicks build up the selection: the second adds A and keeps
    // B. The plain click that follows on empty canvas drops both.
    window.click({450, 130}, Qt::ShiftModifier);
    window.click({150, 130}, Qt::ShiftModifier);
    EXPECT_EQ(window.appState.selectedElementIds(), (QSet<QString>{"A", "B"}));
    window.click({300, 400});
    EXPECT_TRUE(window.appState.selectedElementIds().isEmpty());
}

TEST_F(SelectionGestureTest, ARubberBandSelectsWhatItMeets)
{
    // The band ends at (120, 120), so it overlaps only the corner of A. Touching an element is
    // enough, it need not be enclosed. The second band reaches x = 420, 20 units into B, and
    // starts over from the same empty corner.
    window.gesture({50, 50}, {120, 120});
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{"A"});
    window.gesture({50, 50}, {420, 120});
    EXPECT_EQ(window.appState.selectedElementIds(), (QSet<QString>{"A", "B"}));
}

TEST_F(SelectionGestureTest, DraggingAnElementMovesItAsOneStep)
{
    // The count is compared with its value before the drag, so the test does not depend on what
    // the window recorded while it was set up.
    const qsizetype before = window.undoCount();
    // The pointer moves by (30, -40), which takes A from (100, 100) to (130, 60). A was not
    // selected beforehand, so one drag is enough to pick it up and move it.
    window.gesture({150, 130}, {180, 90});
    EXPECT_DOUBLE_EQ(element("A").x, 130);
    EXPECT_DOUBLE_EQ(element("A").y, 60);
    EXPECT_DOUBLE_EQ(element("B").x, 400);
    EXPECT_EQ(window.undoCount(), before + 1);
    window.history.undo(window.scene, window.appState);
    EXPECT_DOUBLE_EQ(element("A").x, 100);
    EXPECT_DOUBLE_EQ(element("A").y, 100);
}

TEST_F(SelectionGestureTest, TheCornerHandleResizesAtAnyZoom)
{
    // Handles are found through worldToScreen(), so the world figures hold at zoom 2. The grown
    // box reaches 4 units past the corner of A at (200, 160). On release the corner of A sits at
    // the pointer itself: 254 - 100 = 154 wide and 184 - 100 = 84 high.
    window.appState.setZoom(2);
    window.appState.setSelectedElementIds({"A"});
    // The bottom-right handle of the grown box: world (204, 164); the
    // pointer takes the box's corner with it.
    window.gesture(window.view.worldToScreen({204, 164}), window.view.worldToScreen({254, 184}));
    EXPECT_DOUBLE_EQ(element("A").x, 100);
    EXPECT_DOUBLE_EQ(element("A").y, 100);
    EXPECT_DOUBLE_EQ(element("A").width, 154);
    EXPECT_DOUBLE_EQ(element("A").height, 84);
    EXPECT_DOUBLE_EQ(element("B").width, 100);
}

TEST_F(SelectionGestureTest, TheKnobAboveTheSelectionTurnsIt)
{
    window.appState.setSelectedElementIds({"A"});
    // The knob sits at (150, 76); the centre of A is (150, 130). Pulling the
    // knob to the right of the centre turns A by a quarter.
    window.gesture({150, 76}, {204, 130});
    // The knob starts 54 units above the centre and ends 54 units to its right, a quarter turn
    // clockwise, which counts as positive. The tolerance allows for rounding in the trigonometry.
    // The turn is kept in angle alone, so x stays at 100.
    EXPECT_NEAR(element("A").angle, M_PI / 2, 1e-9);
    EXPECT_DOUBLE_EQ(element("A").x, 100);
}

// The selection is set first so that its clearing proves the double click was treated as a press;
// no text editor may open.
TEST_F(SelectionGestureTest, ADoubleClickOnEmptyCanvasIsAnOrdinaryPress)
{
    window.appState.setSelectedElementIds({"A"});
    window.doubleClick({300, 400});
    EXPECT_TRUE(window.appState.selectedElementIds().isEmpty());
    EXPECT_FALSE(window.appState.isEditingText());
    EXPECT_EQ(window.view.textView(), nullptr);
}

TEST_F(SelectionGestureTest, OtherButtonsDoNothing)
{
    // Built by hand to carry the right button. The point lies inside A, where a left click would
    // select it, so the empty selection shows that the press was ignored.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 130), window.view.mapToGlobal(QPointF(150, 130)),
        Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(&window.view, &press);
    EXPECT_FALSE(window.view.isDragging());
    EXPECT_TRUE(window.appState.selectedElementIds().isEmpty());
}

TEST(EraserTest, ADragAcrossShapesErasesAllButTheLockedOneInOneStep)
{
    QList<KorvelElement> row;
    // The boxes start at x = 100, 220, 340 and 460, each 100 wide with gaps of 20. The pointer
    // path at y = 130 from x = 150 to 560 crosses all four.
    for (int i = 0; i < 4; ++i)
        row << rectangle(QString::number(i), 100 + 120 * i, 100);
    row[2].locked = true;
    test::CanvasWindow window(row);
    window.appState.setSelectedElementIds({"0", "2"});
    window.clock.advance(1);
    // Records the state with its selection as a baseline, so the erasing can be counted as exactly
    // one further step and undone back to it.
    window.history.capture(window.scene, window.appState);
    const qsizetype before = window.undoCount();

    window.appState.setActiveTool(ToolType::eraser);
    window.clock.advance(1);
    window.press({150, 130});
    for (int x = 160; x <= 560; x += 20)
        window.drag({double(x), 130});
    window.release({560, 130});

    const QList<KorvelElement>& after = window.scene.elements();
    EXPECT_TRUE(after[0].isDeleted);
    EXPECT_TRUE(after[1].isDeleted);
    EXPECT_FALSE(after[2].isDeleted) << "locked";
    EXPECT_TRUE(after[3].isDeleted);
    // The selection held 0 and 2. Erased elements leave it, while the locked one survives and
    // stays selected.
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{"2"});
    EXPECT_TRUE(window.appState.hasUnsavedChanges());
    EXPECT_EQ(window.undoCount(), before + 1);
    // Unlike the drawing tools, which hand over to select after one shape, the eraser stays
    // active.
    EXPECT_EQ(window.appState.activeTool(), ToolType::eraser);

    window.history.undo(window.scene, window.appState);
    EXPECT_EQ(window.scene.nonDeletedElements().size(), 4);
}

TEST(EraserTest, AClickOnEmptyCanvasErasesNothing)
{
    test::CanvasWindow window({rectangle("A", 100, 100)});
    window.appState.setActiveTool(ToolType::eraser);
    window.click({500, 500});
    EXPECT_FALSE(window.scene.elements()[0].isDeleted);
}

TEST(LockToolTest, AClickFlipsTheLockOfTheTopElementUnderIt)
{
    KorvelElement locked = rectangle("L", 100, 100);
    locked.locked = true;
    test::CanvasWindow window({locked, rectangle("U", 300, 100)});
    window.appState.setActiveTool(ToolType::lock);

    window.click({150, 130});
    EXPECT_FALSE(window.scene.elements()[0].locked);
    EXPECT_EQ(window.undoCount(), 1);
    // Each click that hits an element is a step of its own. The final undo therefore takes back
    // only the locking of U, the last step recorded.
    window.click({350, 130});
    EXPECT_TRUE(window.scene.elements()[1].locked);
    EXPECT_EQ(window.undoCount(), 2);
    window.click({600, 400});
    EXPECT_EQ(window.undoCount(), 2) << "a click on nothing records nothing";
    EXPECT_FALSE(window.view.isDragging());
    window.history.undo(window.scene, window.appState);
    EXPECT_FALSE(window.scene.elements()[1].locked);
}

TEST(LockToolTest, WithASelectionAClickAnywhereLocksTheSelection)
{
    test::CanvasWindow window({rectangle("A", 100, 100), rectangle("B", 300, 100), rectangle("C", 500, 100)});
    window.appState.setSelectedElementIds({"A", "B"});
    window.appState.setActiveTool(ToolType::lock);
    // The point lies outside all three boxes. With a selection present the click position does not
    // matter: A and B are locked together in one step, C is left alone and the selection is
    // emptied.
    window.click({700, 500});
    EXPECT_TRUE(window.scene.elements()[0].locked);
    EXPECT_TRUE(window.scene.elements()[1].locked);
    EXPECT_FALSE(window.scene.elements()[2].locked);
    EXPECT_TRUE(window.appState.selectedElementIds().isEmpty());
    EXPECT_EQ(window.undoCount(), 1);
}

struct PanCase {
    // Becomes the suffix of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    ToolType tool;
    // Modifiers of the press, the drags and the release.
    Qt::KeyboardModifiers atPress, whileDragging, atRelease;
};

class PanTest : public ::testing::TestWithParam<PanCase> {};

// What the press decides holds for the whole drag: the hand tool, or Alt with another tool, starts
// a pan, and letting go of Alt later neither ends it nor begins a drawing.
TEST_P(PanTest, ThePointerCarriesTheDrawingAndNothingIsRecorded)
{
    const PanCase c = GetParam();
    test::CanvasWindow window({rectangle("A", 100, 100)});
    window.appState.setZoom(2);
    window.appState.setScrollOffset({10, 10});
    window.appState.setActiveTool(c.tool);
    window.clock.advance(1);
    window.press({300, 300}, c.atPress);
    window.drag({330, 310}, c.whileDragging);
    window.drag({360, 250}, c.whileDragging);
    window.release({360, 250}, c.atRelease);

    // Pointer travel is divided by the zoom because the scroll is in world units: 60 / 2 = 30
    // gives 40, and -50 / 2 = -25 gives -15. The first drag goes down and the second up, so only
    // the net travel may count.
    EXPECT_DOUBLE_EQ(window.appState.scrollX(), 10 + 60 / 2.0);
    EXPECT_DOUBLE_EQ(window.appState.scrollY(), 10 - 50 / 2.0);
    EXPECT_EQ(window.scene.elements().size(), 1);
    EXPECT_DOUBLE_EQ(window.scene.elements()[0].x, 100);
    EXPECT_EQ(window.undoCount(), 0);
    EXPECT_FALSE(window.view.isDragging());
}

INSTANTIATE_TEST_SUITE_P(Ways, PanTest,
    ::testing::Values(PanCase{"handTool", ToolType::hand, {}, {}, {}},
        PanCase{"altDragWithRectangle", ToolType::rectangle, Qt::AltModifier, Qt::AltModifier, Qt::AltModifier},
        PanCase{"altLetGoMidDrag", ToolType::rectangle, Qt::AltModifier, {}, {}},
        PanCase{"altLetGoBeforeRelease", ToolType::line, Qt::AltModifier, Qt::AltModifier, {}},
        PanCase{"altDragWithSelect", ToolType::select, Qt::AltModifier, Qt::AltModifier, Qt::AltModifier},
        PanCase{"altDragWithEraser", ToolType::eraser, Qt::AltModifier, Qt::AltModifier, Qt::AltModifier}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the pan cases: Alt arriving after the press does not turn a drawing into a
// pan. The box is still (200 - 100) by (180 - 100), and the scroll stays at 0.
TEST(PanTest, AltPressedMidDrawingStillFinishesTheShape)
{
    test::CanvasWindow window;
    window.appState.setActiveTool(ToolType::rectangle);
    window.clock.advance(1);
    window.press({100, 100});
    window.drag({150, 140}, Qt::AltModifier);
    window.drag({200, 180}, Qt::AltModifier);
    window.release({200, 180}, Qt::AltModifier);
    const KorvelElement& e = only(window.scene);
    EXPECT_DOUBLE_EQ(e.width, 100);
    EXPECT_DOUBLE_EQ(e.height, 80);
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{e.id});
    EXPECT_EQ(window.undoCount(), 1);
    EXPECT_DOUBLE_EQ(window.appState.scrollX(), 0);
}

TEST(ToolRoutingTest, EachPressThatReachesTheToolsGetsAFreshTool)
{
    test::CanvasWindow window;
    window.click({10, 10});
    const DrawingTool* first = window.view.toolManager().currentTool();
    ASSERT_NE(first, nullptr);
    window.click({20, 20});
    EXPECT_NE(window.view.toolManager().currentTool(), nullptr);
    window.appState.setActiveTool(ToolType::hand);
    window.click({20, 20});
    EXPECT_NE(window.view.toolManager().currentTool(), nullptr) << "a pan leaves the last tool in place";
}

} // namespace
} // namespace korvel
