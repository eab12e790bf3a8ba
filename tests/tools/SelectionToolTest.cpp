/*
 * Checks how the selection tool picks, selects, moves, resizes and rotates elements in a scene.
 * The first tests call the static geometry functions directly with hand-computed points. The later
 * ones drive a tool through press, drag and release, then read the scene and the editor state
 * back, because the tool reports its results there. A press decides the mode, and the drags that
 * follow work from what was recorded at the press. When a test runs a further gesture it builds a
 * new tool, while the scene and selection carry over from the gesture before.
 */
#include "GestureDriver.h"
#include "tools/ArrowBinding.h"
#include "tools/SelectionTool.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korvel {
namespace {

constexpr double pi = 3.14159265358979323846;
using Handle = SelectionTool::HandlePosition;

// Builds a line-like element of the given type. A freedraw element keeps its points in
// freeDrawData, so they are copied there before linearData is cleared; in the other order there
// would be nothing left to copy.
KorvelElement lineThrough(ElementType type, std::initializer_list<QPointF> points)
{
    KorvelElement e = KorvelElement::newLine(QList<QPointF>(points));
    e.type = type;
    if (type == ElementType::freedraw) {
        e.freeDrawData = FreeDrawData{e.linearData->points, {}, true};
        e.linearData.reset();
    }
    return e;
}

// Compares with a small tolerance because scaled boxes come out of floating-point multiplication
// and need not be bit-exact.
void expectBox(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(SelectionHitTest, ShapesLinesAndStrokes)
{
    KorvelElement rotated = shapeAt(ElementType::rectangle, 0, 0, 100, 20);
    // The quarter turn is about the centre (50, 10), so the 100 x 20 box now covers x 40 to 60 and
    // y -40 to 60. That is why (50, -30) hits and (90, 10) misses.
    rotated.angle = pi / 2;
    // Covers the same area as a diamond from (0, 0) to (100, 100). Dividing distances by the
    // signed half size -50 would give -2 - 2 = -4 for (150, 150), which is below 1 and would
    // wrongly count as a hit, hence the far-outside case.
    KorvelElement negativeDiamond = shapeAt(ElementType::diamond, 100, 100, -100, -100);
    KorvelElement negativeRectangle = shapeAt(ElementType::rectangle, 100, 100, -100, -100);
    // With a single point there is no segment to measure against, so the box grown by 10 is used:
    // x and y from -10 up to, but not including, 10.
    KorvelElement singlePointLine = lineThrough(ElementType::line, {{0, 0}});
    // This stroke has a box but no points. Its 20 x 20 box grown by 10 reaches from -10 to 30, so
    // (29, 29) is inside.
    KorvelElement emptyStroke = shapeAt(ElementType::freedraw, 0, 0, 20, 20);

    struct Case {
        const char* name;
        KorvelElement element;
        QPointF point;
        bool hit;
    };
    // Boxes include their left and top edges but not the right and bottom ones. A diamond is hit
    // while the distances from its centre, divided by the half sizes, add up to at most 1: (75,
    // 75) gives 0.5 + 0.5 and hits, (10, 10) gives 0.8 + 0.8 and misses. For the ellipse, (5, 5)
    // gives 0.81 + 0.64, more than 1. Lines and strokes are hit up to 10 from a segment, 10
    // included: (30, 20) lies about 7.1 from its stroke, (45, 5) about 28.3.
    const Case cases[] = {
        {"RectangleTopLeftEdgeIn", shapeAt(ElementType::rectangle, 0, 0, 100, 50), {0, 0}, true},
        {"RectangleRightEdgeOut", shapeAt(ElementType::rectangle, 0, 0, 100, 50), {100, 10}, false},
        {"RectangleBottomEdgeOut", shapeAt(ElementType::rectangle, 0, 0, 100, 50), {10, 50}, false},
        {"TextIsABox", shapeAt(ElementType::text, 0, 0, 100, 50), {99, 49}, true},
        {"RotatedRectangleHitAlongItsTurnedLength", rotated, {50, -30}, true},
        {"RotatedRectangleMissedWhereItUsedToBe", rotated, {90, 10}, false},
        {"DiamondCentre", shapeAt(ElementType::diamond, 0, 0, 100, 100), {50, 50}, true},
        {"DiamondOutline", shapeAt(ElementType::diamond, 0, 0, 100, 100), {75, 75}, true},
        {"DiamondBoxCorner", shapeAt(ElementType::diamond, 0, 0, 100, 100), {10, 10}, false},
        {"FlatDiamondNeverHit", shapeAt(ElementType::diamond, 0, 0, 100, 0), {50, 0}, false},
        {"NegativeDiamondInside", negativeDiamond, {50, 50}, true},
        {"NegativeDiamondFarOutside", negativeDiamond, {150, 150}, false},
        {"NegativeDiamondBoxCorner", negativeDiamond, {5, 5}, false},
        {"NegativeRectangleInside", negativeRectangle, {50, 50}, true},
        {"EllipseCentre", shapeAt(ElementType::ellipse, 0, 0, 100, 50), {50, 25}, true},
        {"EllipseBoxCorner", shapeAt(ElementType::ellipse, 0, 0, 100, 50), {5, 5}, false},
        {"NarrowEllipseNeverHit", shapeAt(ElementType::ellipse, 0, 0, 0, 50), {0, 25}, false},
        {"LineWithinTen", lineThrough(ElementType::line, {{0, 0}, {100, 0}}), {50, 10}, true},
        {"LineJustBeyondTen", lineThrough(ElementType::line, {{0, 0}, {100, 0}}), {50, 10.5}, false},
        {"LinePastItsEnd", lineThrough(ElementType::line, {{0, 0}, {100, 0}}), {111, 0}, false},
        {"ArrowBoxNotUsed", lineThrough(ElementType::arrow, {{0, 0}, {100, 100}}), {90, 10}, false},
        {"ArrowSecondSegment", lineThrough(ElementType::arrow, {{0, 0}, {100, 0}, {100, 100}}), {105, 60}, true},
        {"SinglePointLineUsesGrownBox", singlePointLine, {-10, 9.9}, true},
        {"SinglePointLineRightEdgeOut", singlePointLine, {10, 0}, false},
        {"StrokeNearSegment", lineThrough(ElementType::freedraw, {{0, 0}, {50, 50}}), {30, 20}, true},
        {"StrokeFarFromSegment", lineThrough(ElementType::freedraw, {{0, 0}, {50, 50}}), {45, 5}, false},
        {"StrokeWithoutPointsUsesGrownBox", emptyStroke, {29, 29}, true},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, since the cases share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SelectionTool::hitTest(c.point, c.element), c.hit);
    }
}

// The result is an index into the scene's list, where later elements lie on top. At (10, 10) the
// deleted element at index 2 is passed over, and at (75, 75) the locked one at index 3, so both
// give index 1 rather than the equally large element at 0. A miss gives -1.
TEST(SelectionHitTest, SceneSkipsDeletedAndLockedAndPrefersTheTop)
{
    Scene scene;
    KorvelElement bottom = shapeAt(ElementType::rectangle, 0, 0, 100, 100);
    KorvelElement middle = shapeAt(ElementType::rectangle, 0, 0, 100, 100);
    KorvelElement top = shapeAt(ElementType::rectangle, 0, 0, 50, 50);
    top.isDeleted = true;
    KorvelElement locked = shapeAt(ElementType::rectangle, 50, 50, 50, 50);
    locked.locked = true;
    scene.setElements({bottom, middle, top, locked});
    EXPECT_EQ(SelectionTool::hitTestScene({10, 10}, scene), 1);
    EXPECT_EQ(SelectionTool::hitTestScene({75, 75}, scene), 1);
    EXPECT_EQ(SelectionTool::hitTestScene({500, 500}, scene), -1);
}

TEST(SelectionGeometry, BoundsOverLiveSelectedElements)
{
    Scene scene;
    KorvelElement a = shapeAt(ElementType::rectangle, 100, 100, 200, 50);
    KorvelElement b = shapeAt(ElementType::rectangle, 250, 80, 100, 10);
    // Sticks out on the left (90) and at the bottom (170), so the expected union shows that a
    // locked element still counts in the bounds.
    KorvelElement lockedOne = shapeAt(ElementType::rectangle, 90, 140, 5, 30);
    lockedOne.locked = true;
    KorvelElement deleted = shapeAt(ElementType::rectangle, -500, -500, 10, 10);
    deleted.isDeleted = true;
    // Runs from 400 back to 380 and from 200 back to 180. The bounds must come out with a positive
    // size, starting at (380, 180).
    KorvelElement flipped = shapeAt(ElementType::rectangle, 400, 200, -20, -20);
    scene.setElements({a, b, lockedOne, deleted, flipped});

    EXPECT_EQ(SelectionTool::selectionBounds({a.id}, scene), QRectF(100, 100, 200, 50));
    // The union spans x 90 to 350 and y 80 to 170, giving 260 x 90. Including the deleted element
    // would pull the corner out to -500.
    EXPECT_EQ(SelectionTool::selectionBounds({a.id, b.id, lockedOne.id, deleted.id}, scene), QRectF(90, 80, 260, 90));
    EXPECT_EQ(SelectionTool::selectionBounds({flipped.id}, scene), QRectF(380, 180, 20, 20));
    // With no live element to measure, the result is a zero rectangle at the origin, which reads
    // the same as a real empty box there.
    EXPECT_EQ(SelectionTool::selectionBounds({deleted.id, QStringLiteral("NONE")}, scene), QRectF(0, 0, 0, 0));
}

TEST(SelectionGeometry, HandlesSitAroundTheGrownBounds)
{
    // The handle rectangle lies 4 outside the bounds on each side, so width and height grow by 8.
    const QRectF rect = SelectionTool::handleRect(QRectF(100, 100, 200, 50));
    EXPECT_EQ(rect, QRectF(96, 96, 208, 58));
    const std::pair<Handle, QPointF> expected[] = {
        {Handle::topLeft, {96, 96}},
        {Handle::topCenter, {200, 96}},
        {Handle::topRight, {304, 96}},
        {Handle::middleRight, {304, 125}},
        {Handle::bottomRight, {304, 154}},
        {Handle::bottomCenter, {200, 154}},
        {Handle::bottomLeft, {96, 154}},
        {Handle::middleLeft, {96, 125}},
    };
    for (const auto& [handle, point] : expected)
        EXPECT_EQ(SelectionTool::handlePoint(handle, rect), point);
    // Raw values 0 to 7 map to the handles in enum order, and the neighbours -1 and 8 must give no
    // handle.
    for (int raw = 0; raw < 8; ++raw)
        EXPECT_EQ(SelectionTool::handlePositionFromRawValue(raw), Handle(raw));
    EXPECT_FALSE(SelectionTool::handlePositionFromRawValue(-1));
    EXPECT_FALSE(SelectionTool::handlePositionFromRawValue(8));
}

// Shared scene, editor state and tool for gesture tests. GoogleTest builds a fresh fixture for
// each test, so nothing leaks from one test into the next.
class SelectionGesture : public ::testing::Test {
protected:
    Scene scene;
    AppState appState;
    SelectionTool tool;

    // Returns the id because tests look the element up again after a gesture; their local copy
    // does not follow changes made in the scene.
    QString add(KorvelElement e)
    {
        scene.addElement(e);
        return e.id;
    }
    void select(const QSet<QString>& ids) { appState.setSelectedElementIds(ids); }
    // Gives the stored box as it is, ignoring the angle and without turning negative sizes around.
    QRectF boxOf(const QString& id) const
    {
        const KorvelElement e = elementWithId(scene, id);
        return QRectF(e.x, e.y, e.width, e.height);
    }
    // Releases at the last drag point, or at the press point when there are no drags, which makes
    // the gesture a plain click.
    void gesture(QPointF press, std::initializer_list<QPointF> drags)
    {
        runGesture(tool, scene, appState, press, drags, drags.size() ? *(std::end(drags) - 1) : press);
    }
};

TEST_F(SelectionGesture, RotationHandleIsHitWithinTen)
{
    const QString id = add(shapeAt(ElementType::rectangle, 100, 100, 200, 50));
    select({id});
    // The knob sits above the middle of the bounds, 24 over their top edge: 100 - 24 = 76. A
    // distance of exactly 10 still hits, so (200, 86) is in and (200, 86.01) is out.
    EXPECT_EQ(SelectionTool::rotationHandlePosition({id}, scene), QPointF(200, 76));
    EXPECT_TRUE(tool.hitTestRotationHandle({200, 86}, scene, appState));
    EXPECT_FALSE(tool.hitTestRotationHandle({200, 86.01}, scene, appState));
    EXPECT_FALSE(SelectionTool::rotationHandlePosition({}, scene));

    tool.mouseDown({200, 85}, scene, appState);
    EXPECT_TRUE(std::holds_alternative<SelectionTool::Rotating>(tool.mode()));
    tool.mouseUp({200, 85}, scene, appState);
    EXPECT_TRUE(std::holds_alternative<SelectionTool::None>(tool.mode()));

    // Just beyond the knob, the top-centre resize handle is still in reach.
    SelectionTool other;
    // This point is 11 below the knob at y 76 but 9 above the top-centre handle at y 96.
    other.mouseDown({200, 87}, scene, appState);
    ASSERT_TRUE(std::holds_alternative<SelectionTool::Resizing>(other.mode()));
    EXPECT_EQ(std::get<SelectionTool::Resizing>(other.mode()).handle, Handle::topCenter);
}

// The handle rectangle runs from -4 to 10, so handles of this small box overlap in reach. (0, -4)
// is 4 from the top-left handle and 3 from the top-centre one; (12, 3) is about 7.3 from top-right
// and 2 from middle-right. The nearer handle loses both times, because the order of testing
// decides.
TEST_F(SelectionGesture, NearTwoHandlesTheEarlierOneWins)
{
    const QString id = add(shapeAt(ElementType::rectangle, 0, 0, 6, 6));
    select({id});
    EXPECT_EQ(tool.hitTestHandle({0, -4}, scene, appState), Handle::topLeft);
    EXPECT_EQ(tool.hitTestHandle({12, 3}, scene, appState), Handle::topRight);
    EXPECT_FALSE(tool.hitTestHandle({3, 30}, scene, appState));
}

// Growing a 0 x 0 box at (50, 50) by 4 would put a top-left handle exactly at (46, 46). Pressing
// there proves that handles are withheld for such a selection.
TEST_F(SelectionGesture, SelectionWithoutExtentHasNoHandles)
{
    const QString dot = add(shapeAt(ElementType::rectangle, 50, 50, 0, 0));
    select({dot});
    EXPECT_FALSE(SelectionTool::rotationHandlePosition({dot}, scene));
    EXPECT_FALSE(tool.hitTestHandle({46, 46}, scene, appState));
    // The press goes on to the element test, which misses a 0 x 0 box.
    tool.mouseDown({46, 46}, scene, appState);
    EXPECT_TRUE(std::holds_alternative<SelectionTool::RubberBand>(tool.mode()));
}

TEST_F(SelectionGesture, PressOnElementSelectsAndDragMovesIt)
{
    const QString a = add(shapeAt(ElementType::rectangle, 0, 0, 100, 100));
    // The offset is taken from the press, not added up per drag: the last point gives (30, 40),
    // whereas summing both drags would give (40, 45).
    gesture({50, 50}, {{60, 55}, {80, 90}});
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{a});
    EXPECT_EQ(boxOf(a), QRectF(30, 40, 100, 100));
}

TEST_F(SelectionGesture, PressOnSelectedElementMovesTheWholeSelection)
{
    const QString a = add(shapeAt(ElementType::rectangle, 0, 0, 100, 100));
    const QString b = add(shapeAt(ElementType::ellipse, 200, 0, 100, 100));
    const QString c = add(shapeAt(ElementType::rectangle, 400, 0, 100, 100));
    select({a, b});
    // The pressed ellipse is already part of the selection, so the press keeps both elements
    // selected and the drag shifts them by (10, 20).
    gesture({250, 50}, {{260, 70}});
    EXPECT_EQ(appState.selectedElementIds(), (QSet<QString>{a, b}));
    EXPECT_EQ(boxOf(a), QRectF(10, 20, 100, 100));
    EXPECT_EQ(boxOf(b), QRectF(210, 20, 100, 100));
    EXPECT_EQ(boxOf(c), QRectF(400, 0, 100, 100));

    SelectionTool next;
    // A click on an unselected element replaces the whole selection.
    runGesture(next, scene, appState, {450, 50}, {}, {450, 50});
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{c});
}

TEST_F(SelectionGesture, LockedElementsAreNeverHitNorTransformed)
{
    KorvelElement locked = shapeAt(ElementType::rectangle, 0, 0, 100, 100);
    locked.locked = true;
    const QString l = add(locked);
    const QString a = add(shapeAt(ElementType::rectangle, 200, 0, 100, 100));

    select({a});
    // The press falls through the locked element to empty space. That clears the selection and
    // starts a band, and the band does not pick up the locked element either.
    gesture({50, 50}, {{60, 60}});
    EXPECT_TRUE(appState.selectedElementIds().isEmpty());
    EXPECT_EQ(boxOf(l), QRectF(0, 0, 100, 100));

    // Locked but selected: counts in the bounds, is not moved or resized.
    select({l, a});
    SelectionTool move;
    runGesture(move, scene, appState, {250, 50}, {{260, 50}}, {260, 50});
    EXPECT_EQ(boxOf(l), QRectF(0, 0, 100, 100));
    EXPECT_EQ(boxOf(a), QRectF(210, 0, 100, 100));

    SelectionTool resize;
    // Bounds are now (0, 0, 310, 100), with the bottom-right handle at (314, 104). Dragging to x
    // 620 doubles the width, so the unlocked box goes from x 210, width 100 to x 420, width 200.
    runGesture(resize, scene, appState, {314, 104}, {{620, 100}}, {620, 100});
    EXPECT_EQ(boxOf(l), QRectF(0, 0, 100, 100));
    EXPECT_EQ(boxOf(a), QRectF(420, 0, 200, 100));

    SelectionTool rotate;
    const QPointF centre = SelectionTool::selectionBounds({l, a}, scene).center();
    // Going from straight above the centre to straight right of it is a quarter turn. The release
    // at (0, 0) points elsewhere and must not alter the angle set by the last drag.
    runGesture(rotate, scene, appState, {centre.x(), -24}, {{centre.x() + 100, centre.y()}}, {0, 0});
    EXPECT_EQ(elementWithId(scene, l).angle, 0);
    EXPECT_NEAR(elementWithId(scene, a).angle, pi / 2, 1e-12);
}

TEST_F(SelectionGesture, RubberBandSelectsWhatItTouches)
{
    const QString partly = add(shapeAt(ElementType::rectangle, 5, 5, 100, 100));
    KorvelElement deleted = shapeAt(ElementType::rectangle, 5, 5, 100, 100);
    deleted.isDeleted = true;
    add(deleted);
    KorvelElement locked = shapeAt(ElementType::rectangle, 5, 5, 100, 100);
    locked.locked = true;
    add(locked);
    const QString outside = add(shapeAt(ElementType::rectangle, 11, 0, 20, 20));
    // Its bottom-left neighbour is the band: the box has its top-right corner at (0, 10), exactly
    // a corner of the first band.
    const QString touching = add(shapeAt(ElementType::rectangle, -30, 10, 30, 20));
    const QString flipped = add(shapeAt(ElementType::rectangle, -20, -20, 15, 15));
    // Selected beforehand and far from the band, to show that a press on empty space without shift
    // drops the old selection.
    select({add(shapeAt(ElementType::ellipse, 500, 500, 40, 40))});

    tool.mouseDown({0, 0}, scene, appState);
    EXPECT_TRUE(appState.selectedElementIds().isEmpty());
    // Partly inside counts, and so does a box touching the band at a corner.
    tool.mouseDragged({10, 10}, scene, appState);
    EXPECT_EQ(appState.selectedElementIds(), (QSet<QString>{partly, touching}));
    // The band is recomputed from scratch at every drag.
    tool.mouseDragged({-10, -10}, scene, appState);
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{flipped});
    tool.mouseDragged({12, 12}, scene, appState);
    EXPECT_EQ(appState.selectedElementIds(), (QSet<QString>{partly, outside, touching}));
    tool.mouseUp({12, 12}, scene, appState);
    EXPECT_EQ(boxOf(partly), QRectF(5, 5, 100, 100));
}

// Rotation adds the change in pointer angle to the angle an element had at the press. Boxes stay
// put because elements spin in place rather than orbit the shared centre, and the bound arrow is
// left entirely as it was.
TEST_F(SelectionGesture, RotationTurnsEachElementAboutItsOwnCentre)
{
    KorvelElement tilted = shapeAt(ElementType::rectangle, 0, 0, 100, 100);
    tilted.angle = 0.25;
    const QString a = add(tilted);
    const QString b = add(shapeAt(ElementType::ellipse, 200, 0, 100, 100));
    KorvelElement arrow = KorvelElement::newArrow({104, 50}, {196, 50});
    // The arrow is bound to both rotated shapes, so any rerouting during rotation would show up in
    // the final comparison.
    arrow.startBinding = ElementBinding{a, 0, 4};
    arrow.endBinding = ElementBinding{b, 0, 4};
    const QString arrowId = add(arrow);
    select({a, b});
    // Bounds (0, 0, 300, 100): centre (150, 50), handle straight above it.
    tool.mouseDown({150, -24}, scene, appState);
    ASSERT_TRUE(std::holds_alternative<SelectionTool::Rotating>(tool.mode()));
    // The y axis points down, so straight up is -pi / 2. The drag to the right is at angle 0, a
    // change of pi / 2; the drag to straight below is at pi / 2, a change of pi.
    EXPECT_NEAR(std::get<SelectionTool::Rotating>(tool.mode()).startAngle, -pi / 2, 1e-12);

    tool.mouseDragged({250, 50}, scene, appState);
    EXPECT_NEAR(elementWithId(scene, a).angle, 0.25 + pi / 2, 1e-12);
    EXPECT_NEAR(elementWithId(scene, b).angle, pi / 2, 1e-12);
    tool.mouseDragged({150, 150}, scene, appState);
    EXPECT_NEAR(elementWithId(scene, a).angle, 0.25 + pi, 1e-12);
    EXPECT_NEAR(elementWithId(scene, b).angle, pi, 1e-12);
    EXPECT_EQ(boxOf(a), QRectF(0, 0, 100, 100));
    EXPECT_EQ(boxOf(b), QRectF(200, 0, 100, 100));
    EXPECT_EQ(elementWithId(scene, arrowId), arrow);
}

// One resize: the handle to grab, the last drag point and the box that must result from a 100 x 50
// start at the origin.
struct ResizeCase {
    const char* name;
    Handle handle;
    QPointF to;
    QRectF expected;
};

// The base fixture already derives from Test, so WithParamInterface adds just the parameter
// access.
class SelectionResize : public SelectionGesture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(SelectionResize, HandleMovesItsSidesAndTheOppositeOnesStay)
{
    const ResizeCase& c = GetParam();
    const QString id = add(shapeAt(ElementType::rectangle, 0, 0, 100, 50));
    select({id});
    // The grip lies 4 outside the box, yet the dragged edge goes to the pointer itself: releasing
    // middle-right at x 150 gives width 150, not 146.
    const QPointF grip = SelectionTool::handlePoint(c.handle, SelectionTool::handleRect(QRectF(0, 0, 100, 50)));
    tool.mouseDown(grip, scene, appState);
    ASSERT_TRUE(std::holds_alternative<SelectionTool::Resizing>(tool.mode()));
    EXPECT_EQ(std::get<SelectionTool::Resizing>(tool.mode()).handle, c.handle);
    // Every drag starts again from the boxes of the press.
    tool.mouseDragged({400, 400}, scene, appState);
    tool.mouseDragged(c.to, scene, appState);
    tool.mouseUp(c.to, scene, appState);
    expectBox(boxOf(id), c.expected);
}

// The value 999 shows that a side handle ignores the other axis. A width of 2 or height of 3 is
// raised to the minimum of 5. Past the fixed edge the box flips: top-left dragged to (150, 80) is
// measured from the fixed corner (100, 50) and gives 50 x 30 starting there.
const ResizeCase resizeCases[] = {
    {"TopLeft", Handle::topLeft, {-10, -20}, {-10, -20, 110, 70}},
    {"TopCenter", Handle::topCenter, {999, -20}, {0, -20, 100, 70}},
    {"TopRight", Handle::topRight, {120, -20}, {0, -20, 120, 70}},
    {"MiddleRight", Handle::middleRight, {150, 999}, {0, 0, 150, 50}},
    {"BottomRight", Handle::bottomRight, {50, 100}, {0, 0, 50, 100}},
    {"BottomCenter", Handle::bottomCenter, {999, 80}, {0, 0, 100, 80}},
    {"BottomLeft", Handle::bottomLeft, {20, 80}, {20, 0, 80, 80}},
    {"MiddleLeft", Handle::middleLeft, {30, 999}, {30, 0, 70, 50}},
    {"MinimumWidth", Handle::middleRight, {2, 0}, {0, 0, 5, 50}},
    {"MinimumHeight", Handle::bottomCenter, {0, 3}, {0, 0, 100, 5}},
    {"PastTheOppositeEdgeFlips", Handle::middleRight, {-30, 0}, {-30, 0, 30, 50}},
    {"TopLeftPastBothEdges", Handle::topLeft, {150, 80}, {100, 50, 50, 30}},
};

// Names tests after their case instead of an index. GoogleTest needs these names to be unique and
// without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Handles, SelectionResize, ::testing::ValuesIn(resizeCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionGesture, ResizeScalesEveryElementInsideTheBounds)
{
    const QString left = add(shapeAt(ElementType::rectangle, 0, 0, 50, 50));
    const QString right = add(shapeAt(ElementType::rectangle, 50, 0, 50, 50));
    select({left, right});
    // The bounds go from 100 x 50 to 50 x 100, so x values are halved and y values doubled for
    // both elements.
    gesture({104, 54}, {{50, 100}});
    EXPECT_EQ(boxOf(left), QRectF(0, 0, 25, 100));
    EXPECT_EQ(boxOf(right), QRectF(25, 0, 25, 100));

    // Flipped through the left edge, the elements keep their order.
    SelectionTool flip;
    // The width goes from 50 to 30 on the other side of x 0, a factor of 0.6, so each 25 becomes
    // 15. Mirroring would have put the left element at -15 instead of -30.
    runGesture(flip, scene, appState, {54, 50}, {{-30, 50}}, {-30, 50});
    EXPECT_EQ(boxOf(left), QRectF(-30, 0, 15, 100));
    EXPECT_EQ(boxOf(right), QRectF(-15, 0, 15, 100));
}

TEST_F(SelectionGesture, ResizeChangesOnlyTheBoxes)
{
    KorvelElement text = shapeAt(ElementType::text, 0, 0, 100, 24);
    text.textData = TextElementData{20, FontFamily::handDrawn, TextAlign::left, QStringLiteral("Hi")};
    text.angle = 0.5;
    text.strokeWidth = 3;
    KorvelElement line = lineThrough(ElementType::line, {{0, 24}, {100, 74}});
    // The box is set by hand because the bounds, and so the handle at (104, 78), depend on it and
    // not on the points.
    line.width = 100;
    line.height = 50;
    const QString t = add(text);
    const QString l = add(line);
    select({t, l});
    gesture({104, 78}, {{200, 74}});
    const KorvelElement resizedText = elementWithId(scene, t);
    expectBox(boxOf(t), QRectF(0, 0, 200, 24));
    EXPECT_EQ(resizedText.textData, text.textData);
    EXPECT_EQ(resizedText.angle, 0.5);
    EXPECT_EQ(resizedText.strokeWidth, 3);
    expectBox(boxOf(l), QRectF(0, 24, 200, 50));
    // The points stay as they were although the box became twice as wide.
    EXPECT_EQ(elementWithId(scene, l).linearData, line.linearData);
}

// Two shapes joined by an arrow that starts and ends 4 away from their outlines, matching the 4 in
// its bindings. The link is stored on the arrow, so a moved shape's arrows have to be found
// through their bindings.
class BoundArrowScene : public SelectionGesture {
protected:
    QString rectangle;
    QString ellipse;
    QString arrow;

    void SetUp() override
    {
        rectangle = add(shapeAt(ElementType::rectangle, 0, 0, 100, 100));
        ellipse = add(shapeAt(ElementType::ellipse, 300, 0, 100, 100));
        KorvelElement a = KorvelElement::newArrow({104, 50}, {296, 50});
        a.startBinding = ElementBinding{rectangle, 0, 4};
        a.endBinding = ElementBinding{ellipse, 0, 4};
        arrow = add(a);
    }
    QPointF start() const
    {
        const KorvelElement a = elementWithId(scene, arrow);
        return QPointF(a.x, a.y);
    }
    QPointF end() const
    {
        const KorvelElement a = elementWithId(scene, arrow);
        // Points are relative to the arrow's own position, so that is added to get scene
        // coordinates.
        return QPointF(a.x + a.linearData->points.last().x, a.y + a.linearData->points.last().y);
    }
};

TEST_F(BoundArrowScene, MovingAShapeDragsItsArrowsAlong)
{
    gesture({50, 50}, {{55, 50}, {60, 50}});
    EXPECT_EQ(boxOf(rectangle), QRectF(10, 0, 100, 100));
    // The rectangle's right edge moved to 110, plus the gap of 4. The other end stays at 296
    // because its shape did not move and the arrow is still level.
    EXPECT_NEAR(start().x(), 114, 1e-9);
    EXPECT_NEAR(start().y(), 50, 1e-9);
    EXPECT_NEAR(end().x(), 296, 1e-9);

    SelectionTool down;
    runGesture(down, scene, appState, {350, 50}, {{350, 250}}, {350, 250});
    // The end follows the ellipse, now below and to the right.
    const KorvelElement e = elementWithId(scene, ellipse);
    const QPointF expectedEnd = ArrowBinding::anchorPoint(e, start(), 4);
    EXPECT_NEAR(end().x(), expectedEnd.x(), 1e-9);
    EXPECT_NEAR(end().y(), expectedEnd.y(), 1e-9);
    // A check that does not depend on anchorPoint, which the two expectations above rely on.
    EXPECT_GT(end().y(), 200);
}

TEST_F(BoundArrowScene, ResizingAShapeReroutesItsArrows)
{
    select({ellipse});
    // Pull the ellipse's left side from 300 to 340.
    gesture({296, 50}, {{340, 50}});
    EXPECT_EQ(boxOf(ellipse), QRectF(340, 0, 60, 100));
    EXPECT_NEAR(end().x(), 336, 1e-9);
}

TEST_F(BoundArrowScene, MovingTheArrowAloneKeepsItsBindings)
{
    gesture({200, 50}, {{200, 80}});
    const KorvelElement moved = elementWithId(scene, arrow);
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{arrow});
    EXPECT_NEAR(start().y(), 80, 1e-9);
    EXPECT_EQ(moved.startBinding->elementId, rectangle);
    EXPECT_EQ(moved.endBinding->elementId, ellipse);

    // The next move of a shape brings the ends back onto the outlines.
    const QPointF endBefore = end();
    SelectionTool shapeMove;
    runGesture(shapeMove, scene, appState, {50, 50}, {{50, 51}}, {50, 51});
    const QPointF newStart = ArrowBinding::anchorPoint(elementWithId(scene, rectangle), endBefore, 4);
    const QPointF newEnd = ArrowBinding::anchorPoint(elementWithId(scene, ellipse), newStart, 4);
    EXPECT_NEAR(start().x(), newStart.x(), 1e-9);
    EXPECT_NEAR(start().y(), newStart.y(), 1e-9);
    EXPECT_NEAR(end().x(), newEnd.x(), 1e-9);
    EXPECT_NEAR(end().y(), newEnd.y(), 1e-9);
    // The arrow now runs at a slight slope, so its start is only close to the 104 of a level
    // arrow.
    EXPECT_NEAR(newStart.x(), 104, 0.1);
}

TEST_F(SelectionGesture, ShiftTogglesClickedElementsAndKeepsTheSelectionOnEmptySpace)
{
    const QString a = add(shapeAt(ElementType::rectangle, 0, 0, 100, 100));
    const QString b = add(shapeAt(ElementType::rectangle, 200, 0, 100, 100));
    const QString c = add(shapeAt(ElementType::rectangle, 0, 300, 50, 50));
    appState.setShiftPressed(true);
    select({a});

    // With shift held, the press adds the second element to the selection, and the same drag then
    // moves both.
    gesture({250, 50}, {{260, 50}});
    EXPECT_EQ(appState.selectedElementIds(), (QSet<QString>{a, b}));
    EXPECT_EQ(boxOf(a), QRectF(10, 0, 100, 100));
    EXPECT_EQ(boxOf(b), QRectF(210, 0, 100, 100));

    // Toggled off, the element is no longer dragged.
    SelectionTool toggleOff;
    runGesture(toggleOff, scene, appState, {50, 50}, {{50, 70}}, {50, 70});
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{b});
    EXPECT_EQ(boxOf(a), QRectF(10, 0, 100, 100));
    EXPECT_EQ(boxOf(b), QRectF(210, 20, 100, 100));

    // The band adds to the selection instead of replacing it.
    SelectionTool band;
    band.mouseDown({-10, 290}, scene, appState);
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{b});
    // The band covers x -10 to 10 and y 290 to 310, which overlaps the element at (0, 300).
    band.mouseDragged({10, 310}, scene, appState);
    EXPECT_EQ(appState.selectedElementIds(), (QSet<QString>{b, c}));
}

TEST(SelectionShiftResize, KeepsTheProportionsOfTheBounds)
{
    struct Case {
        const char* name;
        Handle handle;
        QPointF to;
        QRectF expected;
    };
    // Bounds (0, 0, 100, 50): width is twice the height.
    const Case cases[] = {
        {"TooWideShrinksWidth", Handle::bottomRight, {150, 60}, {0, 0, 120, 60}},
        {"TooTallShrinksHeight", Handle::bottomRight, {110, 100}, {0, 0, 110, 55}},
        {"LeftHandleKeepsRightEdge", Handle::topLeft, {-50, -10}, {-20, -10, 120, 60}},
        {"TopHandleKeepsBottomEdge", Handle::topRight, {200, -100}, {0, -50, 200, 100}},
        {"SideHandleAdjustsHeight", Handle::middleRight, {50, 0}, {0, 0, 50, 25}},
        // Pulled past the opposite edge, the rectangle stays on the pointer's
        // side of the edge that does not move.
        {"FlippedRightHandle", Handle::bottomRight, {-100, 10}, {-20, 0, 20, 10}},
        {"FlippedLeftHandle", Handle::topLeft, {300, 40}, {100, 40, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene and state, so the box again starts at 100 x 50.
        Scene scene;
        AppState appState;
        const KorvelElement shape = shapeAt(ElementType::rectangle, 0, 0, 100, 50);
        scene.addElement(shape);
        appState.setSelectedElementIds({shape.id});
        appState.setShiftPressed(true);
        SelectionTool tool;
        const QPointF grip = SelectionTool::handlePoint(c.handle, SelectionTool::handleRect(QRectF(0, 0, 100, 50)));
        runGesture(tool, scene, appState, grip, {c.to}, c.to);
        const KorvelElement e = elementWithId(scene, shape.id);
        expectBox(QRectF(e.x, e.y, e.width, e.height), c.expected);
    }
}

TEST_F(SelectionGesture, HugeCoordinatesStayFinite)
{
    // The right edge, 1.7e308 + 1e308, is beyond the largest double of about 1.8e308, so the
    // bounds become infinitely wide.
    const QString far = add(shapeAt(ElementType::rectangle, 1.7e308, 0, 1e308, 100));
    const QString near = add(shapeAt(ElementType::rectangle, -1.7e308, 0, 10, 100));
    select({far, near});
    const QRectF bounds = SelectionTool::selectionBounds({far, near}, scene);
    // Without an infinite width the resize below would not exercise the overflow case, so the test
    // stops here.
    ASSERT_TRUE(std::isinf(bounds.width()));

    // Resizing by the top-left handle, the only one still within reach.
    gesture({-1.7e308 - 4, -4}, {{-1.7e308 - 4, -50}});
    for (const KorvelElement& e : scene.elements())
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.width) && std::isfinite(e.height));

    // A move that would overflow leaves that element where it was.
    const QString distant = add(shapeAt(ElementType::rectangle, 1e308, 0, 100, 100));
    const QString home = add(shapeAt(ElementType::rectangle, 0, 0, 100, 100));
    select({distant, home});
    SelectionTool move;
    // The offset is about 9e307. Added to 1e308 it overflows, so that element stays, while the one
    // at 0 still moves: the check is made per element, not for the selection as a whole.
    runGesture(move, scene, appState, {50, 50}, {{9e307, 50}}, {9e307, 50});
    EXPECT_EQ(elementWithId(scene, distant).x, 1e308);
    EXPECT_DOUBLE_EQ(elementWithId(scene, home).x, 9e307);
}

} // namespace
} // namespace korvel
