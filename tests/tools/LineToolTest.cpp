/*
 * Checks drawing lines and arrows with one tool that a flag switches between the two. A table of
 * gestures runs for both kinds and covers length, direction and angle snapping on an empty scene;
 * a fixture with two shapes then covers binding at either end. A press creates the element, drags
 * replace its second point, and release decides whether it stays, binds the ends and hands over to
 * the select tool. The tool's ids are therefore read between press and release, and the finished
 * line afterwards.
 */
#include "GestureDriver.h"
#include "tools/LineTool.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korvel {
namespace {

constexpr double pi = 3.14159265358979323846;

// One gesture and its expected result. `end` matters just for lines that are kept.
struct LineGesture {
    const char* name;
    QPointF press;
    QList<QPointF> drags;
    bool shift;
    bool kept;
    QPointF end; // relative to the press point
};

class LineToolGestures : public ::testing::TestWithParam<std::tuple<bool, LineGesture>> {};

TEST_P(LineToolGestures, DrawsTwoPointLineAndKeepsItOnlyWhenLongEnough)
{
    const auto [isArrow, c] = GetParam();
    // The same flag picks the editor's active tool here and the tool's own kind below, so the two
    // agree.
    const ToolType toolType = isArrow ? ToolType::arrow : ToolType::line;
    Scene scene;
    AppState appState;
    appState.setActiveTool(toolType);
    appState.setShiftPressed(c.shift);
    LineTool tool(isArrow);
    tool.mouseDown(c.press, scene, appState);
    ASSERT_TRUE(tool.elementId());
    const QString id = *tool.elementId();
    for (QPointF p : c.drags)
        tool.mouseDragged(p, scene, appState);
    // Releases where the last drag ended, or at the press point for a plain click.
    tool.mouseUp(c.drags.isEmpty() ? c.press : c.drags.last(), scene, appState);
    EXPECT_FALSE(tool.elementId());
    EXPECT_FALSE(tool.startBindingId());

    // A line that is too short is removed again, and the drawing tool stays active so that the
    // user can try once more. Kept lines switch to select instead.
    if (!c.kept) {
        EXPECT_TRUE(scene.elements().isEmpty());
        EXPECT_EQ(appState.activeTool(), toolType);
        EXPECT_TRUE(appState.selectedElementIds().isEmpty());
        return;
    }
    ASSERT_EQ(scene.elements().size(), 1);
    const KorvelElement& line = scene.elements().first();
    EXPECT_EQ(line.type, isArrow ? ElementType::arrow : ElementType::line);
    EXPECT_EQ(QPointF(line.x, line.y), c.press);
    // Two points even after several drags, because a drag moves the end rather than adding to the
    // line.
    ASSERT_EQ(line.linearData->points.size(), 2);
    EXPECT_EQ(line.linearData->points[0], (ElementPoint{0, 0}));
    EXPECT_NEAR(line.linearData->points[1].x, c.end.x(), 1e-9);
    EXPECT_NEAR(line.linearData->points[1].y, c.end.y(), 1e-9);
    EXPECT_NEAR(line.width, std::abs(c.end.x()), 1e-9);
    EXPECT_NEAR(line.height, std::abs(c.end.y()), 1e-9);
    // The scene holds no shapes, so neither end has anything to bind to.
    EXPECT_FALSE(line.startBinding);
    EXPECT_FALSE(line.endBinding);
    EXPECT_EQ(appState.activeTool(), ToolType::select);
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{id});
}

// Snapping keeps the drag's length and changes its angle. (100, 90) is about 134.5 long at 42
// degrees; turned to 45 degrees it ends at about 95.1 on both axes. Defined before the table
// because globals in one file are initialised in order.
const double diagonal = std::hypot(100, 90) * std::sqrt(0.5);

// Length is judged per axis: (9, 9) is about 12.7 long but is removed, as neither side reaches 10,
// while (10, 0) stays. With shift held the angle goes to the nearest 15 degrees. (100, 10) is at
// 5.7 degrees and becomes 0, (100, 27) is at 15.1 and becomes 15, and (-50, 1) becomes 180, so its
// end lies on the negative x axis.
const LineGesture lineGestures[] = {
    {"ClickLeavesNothing", {100, 100}, {}, false, false, {}},
    {"UpAndLeft", {100, 100}, {{40, 130}}, false, true, {-60, 30}},
    {"NineByNineRemoved", {0, 0}, {{9, 9}}, false, false, {}},
    {"TenAcrossStays", {0, 0}, {{10, 0}}, false, true, {10, 0}},
    {"OnlyTheLastDragCounts", {0, 0}, {{300, 300}, {50, -20}}, false, true, {50, -20}},
    {"ShiftSnapsToHorizontal", {0, 0}, {{100, 10}}, true, true, {std::hypot(100, 10), 0}},
    {"ShiftSnapsToTheDiagonal", {0, 0}, {{100, 90}}, true, true, {diagonal, diagonal}},
    {"ShiftSnapsToFifteenDegrees", {10, 10}, {{110, 37}}, true, true,
        {std::hypot(100, 27) * std::cos(pi / 12), std::hypot(100, 27) * std::sin(pi / 12)}},
    {"ShiftSnapsLeftward", {0, 0}, {{-50, 1}}, true, true, {-std::hypot(50, 1), 0}},
};

// Runs the nine gestures for both kinds, 18 tests. The suffix becomes part of the test name, so
// gesture names must be unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, LineToolGestures,
    ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(lineGestures)), [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "arrow_" : "line_") + std::get<1>(info.param).name;
    });

TEST(LineTool, StyleAndArrowheads)
{
    for (const bool isArrow : {true, false}) {
        Scene scene;
        AppState appState;
        appState.setStrokeColor(QStringLiteral("#336699"));
        appState.setStrokeWidth(3);
        appState.setStrokeStyle(StrokeStyle::dotted);
        appState.setOpacity(70);
        appState.setBackgroundColor(QStringLiteral("#ff0000"));
        appState.setFillStyle(FillStyle::crossHatch);
        appState.setRoughness(2);
        LineTool tool(isArrow);
        // A press alone is enough: the style is set when the element is created, before any drag.
        tool.mouseDown({1, 2}, scene, appState);
        const KorvelElement& e = scene.elements().first();
        EXPECT_EQ(QRectF(e.x, e.y, e.width, e.height), QRectF(1, 2, 0, 0));
        EXPECT_EQ(e.linearData->points, (QList<ElementPoint>{ElementPoint{0, 0}}));
        const std::optional<Arrowhead> head = isArrow ? std::optional(Arrowhead::triangle) : std::nullopt;
        // The arrowhead is stored both in the line data and on the element itself, and the two
        // must agree.
        EXPECT_EQ(e.linearData->endArrowhead, head);
        EXPECT_EQ(e.endArrowhead, head);
        EXPECT_FALSE(e.linearData->startArrowhead);
        EXPECT_FALSE(e.startArrowhead);
        EXPECT_EQ(e.strokeColor, QStringLiteral("#336699"));
        EXPECT_EQ(e.strokeWidth, 3);
        // The editor's stroke style is taken over, but background, fill style and roughness are
        // not.
        EXPECT_EQ(e.strokeStyle, StrokeStyle::dotted);
        EXPECT_DOUBLE_EQ(e.opacity, 0.7);
        EXPECT_EQ(e.backgroundColor, QStringLiteral("transparent"));
        EXPECT_EQ(e.fillStyle, FillStyle::solid);
        EXPECT_EQ(e.roughness, 1);
        // Setting the style must not count as an edit, so a new line starts at version 1.
        EXPECT_EQ(e.version, 1);
    }
}

// A rectangle and an ellipse, 200 apart and at the same height. Tests may replace the scene's
// elements; the members keep their ids and serve to look the shapes up again.
class LineBetweenShapes : public ::testing::Test {
protected:
    Scene scene;
    AppState appState;
    KorvelElement rectangle = shapeAt(ElementType::rectangle, 0, 0, 100, 100);
    KorvelElement ellipse = shapeAt(ElementType::ellipse, 300, 0, 100, 100);

    void SetUp() override { scene.setElements({rectangle, ellipse}); }

    // Draws an arrow with a single drag and returns a copy of the last element. That is the arrow
    // only if it was long enough to be kept; otherwise the last shape comes back.
    KorvelElement draw(QPointF from, QPointF to)
    {
        LineTool tool(true);
        runGesture(tool, scene, appState, from, {to}, to);
        return scene.elements().last();
    }
    // Reads the shape afresh from the scene, because the caller's copy predates the gesture. A
    // shape with no list at all counts as one with an empty list.
    QList<BoundElement> entriesOf(const KorvelElement& e) const
    {
        return elementWithId(scene, e.id).boundElements.value_or(QList<BoundElement>());
    }
};

TEST_F(LineBetweenShapes, BindsBothEndsAndSnapsThemToTheOutlines)
{
    const KorvelElement arrow = draw({50, 50}, {350, 50});
    EXPECT_EQ(arrow.startBinding, (ElementBinding{rectangle.id, 0, 4}));
    EXPECT_EQ(arrow.endBinding, (ElementBinding{ellipse.id, 0, 4}));
    // The link is held on both sides: the arrow names the shape, and the shape lists the arrow.
    const QList<BoundElement> entry{{arrow.id, QStringLiteral("arrow")}};
    EXPECT_EQ(entriesOf(rectangle), entry);
    EXPECT_EQ(entriesOf(ellipse), entry);
    EXPECT_NEAR(arrow.x, 104, 1e-9);
    EXPECT_NEAR(arrow.y, 50, 1e-9);
    // The ends sit at 104 and 296, so the second point is 192 from the first.
    EXPECT_NEAR(arrow.linearData->points.last().x, 192, 1e-9);
    EXPECT_NEAR(arrow.linearData->points.last().y, 0, 1e-9);
    EXPECT_NEAR(arrow.width, 192, 1e-9);
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{arrow.id});
}

TEST_F(LineBetweenShapes, LineEntryIsAlsoTypedArrow)
{
    LineTool tool(false);
    runGesture(tool, scene, appState, {50, 50}, {{350, 50}}, {350, 50});
    const KorvelElement line = scene.elements().last();
    EXPECT_EQ(line.type, ElementType::line);
    EXPECT_EQ(entriesOf(ellipse), (QList<BoundElement>{{line.id, QStringLiteral("arrow")}}));
}

TEST_F(LineBetweenShapes, EndOnEachKindOfShape)
{
    struct Case {
        ElementType type;
        bool binds;
    };
    const Case cases[] = {
        {ElementType::rectangle, true},
        {ElementType::diamond, true},
        {ElementType::ellipse, true},
        {ElementType::text, true},
        {ElementType::image, true},
        {ElementType::frame, true},
        {ElementType::line, false},
        {ElementType::arrow, false},
        {ElementType::freedraw, false},
        {ElementType::selection, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.type).toStdString());
        const KorvelElement target = shapeAt(c.type, 500, 300, 100, 100);
        scene.setElements({target});
        const KorvelElement arrow = draw({200, 350}, {550, 350});
        EXPECT_FALSE(arrow.startBinding);
        if (!c.binds) {
            EXPECT_FALSE(arrow.endBinding);
            // Without a binding the end stays where it was released, 350 to the right of the
            // press.
            EXPECT_EQ(arrow.linearData->points.last(), (ElementPoint{350, 0}));
            continue;
        }
        EXPECT_EQ(arrow.endBinding, (ElementBinding{target.id, 0, 4}));
        // Every bindable kind meets a horizontal approach at its left side.
        EXPECT_NEAR(arrow.x + arrow.linearData->points.last().x, 496, 1e-9);
        EXPECT_NEAR(arrow.y + arrow.linearData->points.last().y, 350, 1e-9);
    }
}

TEST_F(LineBetweenShapes, StartOnEachKindOfShape)
{
    for (ElementType type : {ElementType::rectangle, ElementType::diamond, ElementType::ellipse, ElementType::text,
             ElementType::image, ElementType::frame, ElementType::line, ElementType::freedraw}) {
        SCOPED_TRACE(rawValue(type).toStdString());
        KorvelElement source = shapeAt(type, 0, 300, 100, 100);
        scene.setElements({source});
        LineTool tool(true);
        tool.mouseDown({50, 350}, scene, appState);
        const bool binds = type != ElementType::line && type != ElementType::freedraw;
        // The start shape is fixed at the press, before any drag, and the tool offers its id until
        // the release.
        EXPECT_EQ(tool.startBindingId(), binds ? std::optional(source.id) : std::nullopt);
        tool.mouseDragged({400, 350}, scene, appState);
        tool.mouseUp({400, 350}, scene, appState);
        const KorvelElement arrow = scene.elements().last();
        if (binds) {
            EXPECT_EQ(arrow.startBinding, (ElementBinding{source.id, 0, 4}));
            // Bound, the start moves from the press point to the right side at 100 plus the gap of
            // 4; unbound, it stays at 50.
            EXPECT_NEAR(arrow.x, 104, 1e-9);
            EXPECT_EQ(entriesOf(source).size(), 1);
        } else {
            EXPECT_FALSE(arrow.startBinding);
            EXPECT_EQ(arrow.x, 50);
        }
    }
}

TEST_F(LineBetweenShapes, NoStartBindingOnDeletedShapeOrEmptySpace)
{
    scene.mutateElement(0, [](KorvelElement& e) { e.isDeleted = true; });
    // The first press is over the deleted rectangle, the second over empty space. Both lines run
    // 150 down, which ends them well below the shapes and keeps the end unbound too.
    for (QPointF press : {QPointF(50, 50), QPointF(200, 200)}) {
        const KorvelElement arrow = draw(press, press + QPointF(0, 150));
        EXPECT_FALSE(arrow.startBinding);
        EXPECT_FALSE(arrow.endBinding);
    }
    EXPECT_EQ(entriesOf(rectangle).size(), 0);
}

TEST_F(LineBetweenShapes, LineEndingOnItsStartShapeBindsOnlyTheStart)
{
    const KorvelElement arrow = draw({20, 50}, {80, 50});
    EXPECT_EQ(arrow.startBinding, (ElementBinding{rectangle.id, 0, 4}));
    // The start's shape is passed over when the end looks for a target, so a line never binds to
    // the same shape twice.
    EXPECT_FALSE(arrow.endBinding);
    EXPECT_EQ(entriesOf(rectangle).size(), 1);
    // The start leaves the outline toward the free end.
    EXPECT_NEAR(arrow.x, 104, 1e-9);
    // The free end stays at 80 although the start moved past it to 104, so the last point has a
    // negative offset of -24.
    EXPECT_NEAR(arrow.x + arrow.linearData->points.last().x, 80, 1e-9);
}

TEST_F(LineBetweenShapes, LineDraggedAwayFromItsShapeBindsNoEnd)
{
    const KorvelElement arrow = draw({50, 50}, {200, 250});
    EXPECT_TRUE(arrow.startBinding);
    EXPECT_FALSE(arrow.endBinding);
    EXPECT_TRUE(entriesOf(ellipse).isEmpty());
    // Points are relative to the start, which has moved to the outline, so the end is added up
    // again before it is compared with the release point.
    const QPointF end(arrow.x + arrow.linearData->points.last().x, arrow.y + arrow.linearData->points.last().y);
    EXPECT_NEAR(end.x(), 200, 1e-9);
    EXPECT_NEAR(end.y(), 250, 1e-9);
}

TEST_F(LineBetweenShapes, ShiftSnapsTheDragButBindsWhereReleased)
{
    appState.setShiftPressed(true);
    LineTool tool(true);
    tool.mouseDown({50, 50}, scene, appState);
    tool.mouseDragged({350, 80}, scene, appState);
    // The drag of (300, 30) is about 5.7 degrees off horizontal, so the line lies flat while it is
    // drawn.
    EXPECT_NEAR(scene.elements().last().linearData->points[1].y, 0, 1e-9);
    tool.mouseUp({350, 80}, scene, appState);
    const KorvelElement arrow = scene.elements().last();
    EXPECT_EQ(arrow.endBinding, (ElementBinding{ellipse.id, 0, 4}));
}

TEST_F(LineBetweenShapes, OverlappingShapesBindTheTopOne)
{
    // Lies wholly inside the rectangle, so the press at (50, 50) hits both, and was added later,
    // so it is on top.
    const KorvelElement top = shapeAt(ElementType::diamond, 25, 25, 50, 50);
    scene.addElement(top);
    const KorvelElement arrow = draw({50, 50}, {50, 300});
    EXPECT_EQ(arrow.startBinding->elementId, top.id);
}

TEST(LineTool, GestureWithoutPressOrLineDoesNothing)
{
    Scene scene;
    AppState appState;
    appState.setActiveTool(ToolType::arrow);
    LineTool idle(true);
    idle.mouseDragged({50, 50}, scene, appState);
    // Without a press there is no line to finish, so the active tool must not change either.
    idle.mouseUp({50, 50}, scene, appState);
    EXPECT_TRUE(scene.elements().isEmpty());
    EXPECT_EQ(appState.activeTool(), ToolType::arrow);

    LineTool tool(true);
    tool.mouseDown({0, 0}, scene, appState);
    // Kept before the release, after which the tool no longer gives the id.
    const QString id = *tool.elementId();
    scene.setElements({});
    tool.mouseDragged({50, 50}, scene, appState);
    tool.mouseUp({50, 50}, scene, appState);
    EXPECT_TRUE(scene.elements().isEmpty());
    // A line that vanished mid-gesture is still named as the selection.
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{id});
    EXPECT_EQ(appState.activeTool(), ToolType::select);
}

} // namespace
} // namespace korvel
