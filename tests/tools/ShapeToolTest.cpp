/*
 * Checks how the shape tool draws rectangles, diamonds and ellipses. A press adds an empty shape
 * to the scene and remembers its id, drags resize that shape from the press point, and the release
 * either removes it as too small or selects it and switches back to the select tool. The tests
 * read the scene and the editor state after these steps, including gestures without a press, a
 * shape removed halfway and coordinates that overflow.
 */
#include "GestureDriver.h"
#include "tools/ShapeTool.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// One drawing gesture and its outcome. The box is compared only when kept is true, so discarded
// cases leave it empty.
struct ShapeGesture {
    const char* name;
    QPointF press;
    QList<QPointF> drags;
    bool shift;
    bool kept;
    QRectF box;
};

class ShapeToolGestures : public ::testing::TestWithParam<std::tuple<ElementType, ShapeGesture>> {};

TEST_P(ShapeToolGestures, DrawsNormalisedShapeAndKeepsItOnlyWhenBigEnough)
{
    const auto [type, c] = GetParam();
    Scene scene;
    AppState appState;
    // Any type other than rectangle or diamond ends up as ellipse, which fits because the suite
    // below passes just these three types.
    const ToolType toolType = type == ElementType::rectangle ? ToolType::rectangle
        : type == ElementType::diamond                      ? ToolType::diamond
                                                            : ToolType::ellipse;
    appState.setActiveTool(toolType);
    appState.setShiftPressed(c.shift);
    // A selection made beforehand shows both outcomes: a discarded shape leaves it alone, a kept
    // one replaces it.
    appState.setSelectedElementIds({QStringLiteral("OTHER")});

    ShapeTool tool(type);
    tool.mouseDown(c.press, scene, appState);
    ASSERT_TRUE(tool.elementId());
    // Copied now because the tool forgets the id on release.
    const QString id = *tool.elementId();
    for (QPointF p : c.drags)
        tool.mouseDragged(p, scene, appState);
    // Releases far from the last drag to show that the release point does not count. Otherwise the
    // plain click at (100, 100) would leave a 600 x 600 shape.
    tool.mouseUp(QPointF(-500, -500), scene, appState);

    EXPECT_FALSE(tool.elementId());
    if (!c.kept) {
        EXPECT_TRUE(scene.elements().isEmpty());
        EXPECT_EQ(appState.activeTool(), toolType);
        EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{QStringLiteral("OTHER")});
        return;
    }
    ASSERT_EQ(scene.elements().size(), 1);
    const KorvelElement& shape = scene.elements().first();
    EXPECT_EQ(shape.id, id);
    EXPECT_EQ(shape.type, type);
    EXPECT_DOUBLE_EQ(shape.x, c.box.x());
    EXPECT_DOUBLE_EQ(shape.y, c.box.y());
    EXPECT_DOUBLE_EQ(shape.width, c.box.width());
    EXPECT_DOUBLE_EQ(shape.height, c.box.height());
    EXPECT_EQ(appState.activeTool(), ToolType::select);
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{id});
}

// A shape stays when at least one side reaches 10, so 10 x 3 is kept and 9.99 x 9.99 is not. Shift
// makes both sides as long as the longer one and keeps the drag direction: from (100, 100) to (90,
// 140) the differences are -10 and 40, giving a 40 x 40 box from x 60 to 100. A difference of 0
// grows to the right or down. Squaring comes before the size check, and 3 x 9 becomes 9 x 9, still
// too small.
const ShapeGesture shapeGestures[] = {
    {"ClickLeavesNothing", {100, 100}, {}, false, false, {}},
    {"UpAndLeft", {100, 100}, {{40, 130}}, false, true, {40, 100, 60, 30}},
    {"OneLongSideIsEnough", {100, 100}, {{105, 300}}, false, true, {100, 100, 5, 200}},
    {"TenWideThreeHighStays", {0, 0}, {{10, 3}}, false, true, {0, 0, 10, 3}},
    {"JustUnderTenIsRemoved", {0, 0}, {{9.99, 9.99}}, false, false, {}},
    {"LastDragDecides", {0, 0}, {{200, 200}, {20, 30}}, false, true, {0, 0, 20, 30}},
    {"ShiftSquaresOnTheLongerSide", {100, 100}, {{130, 110}}, true, true, {100, 100, 30, 30}},
    {"ShiftKeepsEachDirection", {100, 100}, {{90, 140}}, true, true, {60, 100, 40, 40}},
    {"ShiftZeroDifferenceCountsPositive", {100, 100}, {{100, 80}}, true, true, {100, 80, 20, 20}},
    {"ShiftTinyStillRemoved", {0, 0}, {{3, 9}}, true, false, {}},
};

// Runs the ten gestures for each of the three types, 30 tests in all.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeToolGestures,
    ::testing::Combine(::testing::Values(ElementType::rectangle, ElementType::diamond, ElementType::ellipse),
        ::testing::ValuesIn(shapeGestures)),
    [](const auto& info) {
        // The type goes in front because each gesture name occurs once per type and test names
        // must be unique.
        return rawValue(std::get<0>(info.param)).toStdString() + "_" + std::get<1>(info.param).name;
    });

TEST(ShapeTool, StyleComesFromTheEditorState)
{
    struct Case {
        double opacityPercent;
        double opacity;
    };
    // The editor state holds opacity as a percentage while the element stores a fraction, so 35
    // becomes 0.35.
    for (const Case c : {Case{100, 1}, Case{35, 0.35}, Case{0, 0}}) {
        Scene scene;
        AppState appState;
        appState.setStrokeColor(QStringLiteral("#ff0000"));
        appState.setBackgroundColor(QStringLiteral("#00ff00"));
        appState.setFillStyle(FillStyle::hachure);
        appState.setStrokeWidth(4);
        appState.setStrokeStyle(StrokeStyle::dashed);
        appState.setRoughness(2);
        appState.setOpacity(c.opacityPercent);

        ShapeTool tool(ElementType::diamond);
        tool.mouseDown({5, 6}, scene, appState);
        ASSERT_EQ(scene.elements().size(), 1);
        const KorvelElement& e = scene.elements().first();
        EXPECT_EQ(e.strokeColor, QStringLiteral("#ff0000"));
        EXPECT_EQ(e.backgroundColor, QStringLiteral("#00ff00"));
        EXPECT_EQ(e.fillStyle, FillStyle::hachure);
        EXPECT_EQ(e.strokeWidth, 4);
        EXPECT_EQ(e.strokeStyle, StrokeStyle::dashed);
        EXPECT_EQ(e.roughness, 2);
        EXPECT_DOUBLE_EQ(e.opacity, c.opacity);
        EXPECT_EQ(e.roundness, 0);
        EXPECT_EQ(e.angle, 0);
        EXPECT_EQ(e.version, 1);
        // The test fixes no exact seed or nonce, only that neither is below 1.
        EXPECT_GE(e.seed, 1);
        EXPECT_GE(e.versionNonce, 1);
        EXPECT_EQ(QPointF(e.x, e.y), QPointF(5, 6));
        EXPECT_EQ(QSizeF(e.width, e.height), QSizeF(0, 0));
        // The id is a UUID in upper-case hexadecimal, grouped 8-4-4-4-12 and without braces.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                        .match(e.id)
                        .hasMatch());
        // The press adds the shape without touching the selection.
        EXPECT_TRUE(appState.selectedElementIds().isEmpty());
    }
}

TEST(ShapeTool, NewShapeGoesOnTop)
{
    Scene scene;
    AppState appState;
    scene.addElement(shapeAt(ElementType::rectangle, 0, 0, 50, 50));
    ShapeTool tool(ElementType::ellipse);
    runGesture(tool, scene, appState, {10, 10}, {{60, 60}}, {60, 60});
    ASSERT_EQ(scene.elements().size(), 2);
    // The end of the element list is the top of the drawing order.
    EXPECT_EQ(scene.elements().last().type, ElementType::ellipse);
}

TEST(ShapeTool, DragOrReleaseWithoutPressDoesNothing)
{
    Scene scene;
    AppState appState;
    appState.setActiveTool(ToolType::rectangle);
    scene.addElement(shapeAt(ElementType::rectangle, 0, 0, 50, 50));
    // A copy of the list, so the comparison afterwards also catches changes inside the existing
    // element.
    const QList<KorvelElement> before = scene.elements();
    ShapeTool tool(ElementType::rectangle);
    tool.mouseDragged({80, 80}, scene, appState);
    tool.mouseUp({80, 80}, scene, appState);
    EXPECT_EQ(scene.elements(), before);
    EXPECT_EQ(appState.activeTool(), ToolType::rectangle);
    EXPECT_TRUE(appState.selectedElementIds().isEmpty());
}

// Emptying the scene in mid-gesture leaves the tool holding an id that matches nothing. The drag
// must not add the shape again, yet the release still selects that id and leaves the drawing tool,
// as it would for a kept shape.
TEST(ShapeTool, ShapeThatLeftTheSceneIsSelectedButNotRecreated)
{
    Scene scene;
    AppState appState;
    appState.setActiveTool(ToolType::rectangle);
    ShapeTool tool(ElementType::rectangle);
    tool.mouseDown({0, 0}, scene, appState);
    const QString id = *tool.elementId();
    scene.setElements({});
    tool.mouseDragged({50, 50}, scene, appState);
    tool.mouseUp({50, 50}, scene, appState);
    EXPECT_TRUE(scene.elements().isEmpty());
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{id});
    EXPECT_EQ(appState.activeTool(), ToolType::select);
}

TEST(ShapeTool, OverflowingDragLeavesTheShapeFinite)
{
    Scene scene;
    AppState appState;
    ShapeTool tool(ElementType::rectangle);
    tool.mouseDown({-1.5e308, 0}, scene, appState);
    tool.mouseDragged({50, 50}, scene, appState);
    // The width would be 1.5e308 + 1.5e308, which overflows. The whole drag is then dropped, not
    // just its x part: the height stays at 50 from the drag before instead of becoming 40.
    tool.mouseDragged({1.5e308, 40}, scene, appState);
    const KorvelElement& e = scene.elements().first();
    EXPECT_EQ(e.x, -1.5e308);
    EXPECT_DOUBLE_EQ(e.width, 1.5e308);
    EXPECT_DOUBLE_EQ(e.height, 50);
}

} // namespace
} // namespace korvel
