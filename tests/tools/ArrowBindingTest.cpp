/*
 * Checks how lines and arrows attach to shapes: where an end meets an outline, which element a
 * point binds to, and how bound lines follow shapes that move. The geometry is tested first
 * through tables, then the calls that look shapes up in a scene by the ids held in the bindings.
 * Later tests share one arrow bound between two shapes, and a helper that turns absolute end
 * positions into the relative form a line stores. Bindings here use a gap of 4, so a side at x =
 * 100 puts the end at 104.
 */
#include "GestureDriver.h"
#include "tools/ArrowBinding.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Allows 1e-9 per axis because anchors come from divisions and square roots, which may miss the
// expected decimal by a rounding step.
void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(ArrowBindingAnchor, MeetsTheOutlineOfEachKindPushedOutByTheGap)
{
    struct Case {
        const char* name;
        KorvelElement shape;
        QPointF toward;
        double gap;
        QPointF expected;
    };
    // One component of a unit vector at 45 degrees, about 0.707, so a gap of 4 along such a ray
    // adds about 2.83 to both x and y.
    const double r = std::sqrt(0.5);
    // The ray runs from the shape's centre toward the given point. For the diamond and (100, 100)
    // it leaves (50, 50) with equal steps in x and y and meets the edge where both offsets are 25,
    // giving (75, 75). The ellipse takes the direction as its parameter angle: an offset of (100,
    // 100) is 45 degrees, so the radii 50 and 25 are both scaled by 0.707. A point on the centre
    // gives no direction, and the centre comes back without the gap.
    const Case cases[] = {
        {"DiamondSide", shapeAt(ElementType::diamond, 0, 0, 100, 100), {100, 50}, 0, {100, 50}},
        {"DiamondEdge", shapeAt(ElementType::diamond, 0, 0, 100, 100), {100, 100}, 0, {75, 75}},
        {"DiamondWithGap", shapeAt(ElementType::diamond, 0, 0, 100, 100), {100, 100}, 4, {75 + 4 * r, 75 + 4 * r}},
        {"RectangleSide", shapeAt(ElementType::rectangle, 0, 0, 100, 50), {200, 25}, 4, {104, 25}},
        {"RectangleStraightUp", shapeAt(ElementType::rectangle, 0, 0, 100, 50), {50, -100}, 0, {50, 0}},
        {"RectangleCorner", shapeAt(ElementType::rectangle, 0, 0, 100, 50), {150, 75}, 0, {100, 50}},
        {"EllipseBelow", shapeAt(ElementType::ellipse, 0, 0, 100, 50), {50, 125}, 0, {50, 50}},
        {"EllipseParameterAngle", shapeAt(ElementType::ellipse, 0, 0, 100, 50), {150, 125}, 0,
            {50 + 50 * r, 25 + 25 * r}},
        {"TextUsesTheBox", shapeAt(ElementType::text, 0, 0, 100, 50), {200, 25}, 4, {104, 25}},
        {"ImageUsesTheBox", shapeAt(ElementType::image, 0, 0, 100, 50), {-100, 25}, 4, {-4, 25}},
        {"FrameUsesTheBox", shapeAt(ElementType::frame, 0, 0, 100, 50), {50, 200}, 4, {50, 54}},
        {"TowardTheCentre", shapeAt(ElementType::rectangle, 0, 0, 100, 50), {50, 25}, 4, {50, 25}},
        // Stored with negative sizes, these cover the same area as the ones
        // above, and their anchors lie on the same outlines.
        {"NegativeRectangle", shapeAt(ElementType::rectangle, 100, 50, -100, -50), {200, 25}, 4, {104, 25}},
        {"NegativeDiamond", shapeAt(ElementType::diamond, 100, 100, -100, -100), {100, 100}, 0, {75, 75}},
        {"NegativeEllipse", shapeAt(ElementType::ellipse, 100, 50, -100, -50), {50, 125}, 0, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(ArrowBinding::anchorPoint(c.shape, c.toward, c.gap), c.expected);
    }
}

TEST(ArrowBinding, TargetsOnlyLiveBindableKindsWithinTheMargin)
{
    struct Case {
        ElementType type;
        bool deleted;
        QPointF point;
        bool bound;
    };
    // The box grows by 8, with the left limit included and the right and bottom limits excluded:
    // -8 hits, 108 misses. The diamond row shows that the box decides, not the outline, since (2,
    // 2) is far outside the diamond's edge.
    const Case cases[] = {
        {ElementType::rectangle, false, {-5, 50}, true},
        {ElementType::rectangle, false, {-8, 50}, true},
        {ElementType::rectangle, false, {-9, 50}, false},
        {ElementType::rectangle, false, {107.9, 50}, true},
        {ElementType::rectangle, false, {108, 50}, false},
        {ElementType::rectangle, false, {50, 108}, false},
        {ElementType::rectangle, true, {50, 50}, false},
        {ElementType::diamond, false, {2, 2}, true},
        {ElementType::ellipse, false, {50, 50}, true},
        {ElementType::text, false, {50, 50}, true},
        {ElementType::image, false, {50, 50}, true},
        {ElementType::frame, false, {50, 50}, true},
        {ElementType::line, false, {50, 50}, false},
        {ElementType::arrow, false, {50, 50}, false},
        {ElementType::freedraw, false, {50, 50}, false},
        {ElementType::selection, false, {50, 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.type).toStdString() + " at " + std::to_string(c.point.x()));
        Scene scene;
        KorvelElement e = shapeAt(c.type, 0, 0, 100, 100);
        e.isDeleted = c.deleted;
        scene.addElement(e);
        // The result is an index into the scene's elements, or -1 for no target.
        EXPECT_EQ(ArrowBinding::targetAt(c.point, scene), c.bound ? 0 : -1);
    }
}

TEST(ArrowBinding, TopmostTargetWinsAndExcludedIdIsPassedOver)
{
    Scene scene;
    const KorvelElement below = shapeAt(ElementType::rectangle, 0, 0, 100, 100);
    const KorvelElement above = shapeAt(ElementType::ellipse, 50, 50, 100, 100);
    scene.addElement(below);
    scene.addElement(above);
    // (75, 75) lies in both boxes and the later element is on top, so index 1 wins. Excluding it
    // lets the search go on to the shape below instead of ending empty.
    EXPECT_EQ(ArrowBinding::targetAt({75, 75}, scene), 1);
    EXPECT_EQ(ArrowBinding::targetAt({75, 75}, scene, above.id), 0);
    EXPECT_EQ(ArrowBinding::targetAt({10, 10}, scene), 0);
}

// An arrow drawn from centre to centre and bound at both ends, but not yet rerouted. Tests mutate
// the scene by index, so the order start, end, arrow must stay. The constructor records nothing on
// the shapes; the link exists in the arrow's own bindings.
struct BoundPair {
    Scene scene;
    KorvelElement start = shapeAt(ElementType::rectangle, 0, 0, 100, 100);
    KorvelElement end = shapeAt(ElementType::ellipse, 300, 0, 100, 100);
    KorvelElement arrow = KorvelElement::newArrow({50, 50}, {350, 50});

    BoundPair()
    {
        arrow.startBinding = ElementBinding{start.id, 0, 4};
        arrow.endBinding = ElementBinding{end.id, 0, 4};
        scene.setElements({start, end, arrow});
    }
    KorvelElement currentArrow() const { return elementWithId(scene, arrow.id); }
};

// Takes absolute ends and checks the stored form: x and y hold the first point, and the points are
// offsets from it. Width and height are compared with the distance between the two ends, whatever
// the middle points do. A failed ASSERT leaves this helper, not the calling test.
void expectRoute(const KorvelElement& line, QPointF from, QPointF to)
{
    expectNear(QPointF(line.x, line.y), from);
    ASSERT_TRUE(line.linearData);
    const QList<ElementPoint>& points = line.linearData->points;
    expectNear(QPointF(points.first().x, points.first().y), QPointF(0, 0));
    expectNear(QPointF(points.last().x, points.last().y), to - from);
    EXPECT_NEAR(line.width, std::abs(to.x() - from.x()), 1e-9);
    EXPECT_NEAR(line.height, std::abs(to.y() - from.y()), 1e-9);
}

TEST(ArrowBinding, RerouteMovesBothEndsOntoTheirShapes)
{
    BoundPair pair;
    KorvelElement arrow = pair.arrow;
    // Reroute edits the element it is given, here a copy, and reads the shapes from the scene. The
    // facing sides are at 100 and 300, hence 104 and 296.
    ArrowBinding::reroute(arrow, pair.scene);
    expectRoute(arrow, {104, 50}, {296, 50});
    EXPECT_EQ(arrow.linearData->endArrowhead, Arrowhead::triangle);
}

TEST(ArrowBinding, RerouteKeepsMiddlePointsAndSkipsDeadBindings)
{
    Scene scene;
    KorvelElement shape = shapeAt(ElementType::rectangle, 0, 0, 100, 100);
    KorvelElement gone = shapeAt(ElementType::rectangle, 300, 0, 100, 100);
    gone.isDeleted = true;
    scene.setElements({shape, gone});
    KorvelElement line = KorvelElement::newLine({{50, 50}, {200, 80}, {350, 50}});
    line.startBinding = ElementBinding{shape.id, 0, 4};
    line.endBinding = ElementBinding{gone.id, 0, 4};
    ArrowBinding::reroute(line, scene);
    // The end stays where it was; only the start follows its shape.
    expectRoute(line, {104, 50}, {350, 50});
    // Middle points keep their offset from the start: (200, 80) was stored as (150, 30) from (50,
    // 50) and still is after the start moves to (104, 50).
    EXPECT_EQ(line.linearData->points[1], (ElementPoint{150, 30}));

    KorvelElement missing = KorvelElement::newArrow({0, 0}, {10, 10});
    missing.startBinding = ElementBinding{QStringLiteral("NOWHERE"), 0, 4};
    const KorvelElement before = missing;
    ArrowBinding::reroute(missing, scene);
    EXPECT_EQ(missing, before);
}

TEST(ArrowBinding, UpdateBoundArrowsFollowsMovedShapesInOneChange)
{
    BoundPair pair;
    KorvelElement unrelated = KorvelElement::newArrow({0, 500}, {100, 500});
    unrelated.startBinding = ElementBinding{QStringLiteral("ELSEWHERE"), 0, 4};
    pair.scene.addElement(unrelated);
    pair.scene.mutateElement(0, [](KorvelElement& e) { e.x += 10; });

    // Created after the move, so the count covers just the updates below.
    QSignalSpy spy(&pair.scene, &Scene::elementsChanged);
    // Both ids lead to the same arrow, yet one signal is expected. The start shape's right side
    // went from 100 to 110, so the arrow starts at 114.
    ArrowBinding::updateBoundArrows({pair.start.id, pair.end.id}, pair.scene);
    EXPECT_EQ(spy.count(), 1);
    expectRoute(pair.currentArrow(), {114, 50}, {296, 50});
    EXPECT_EQ(elementWithId(pair.scene, unrelated.id), unrelated);

    ArrowBinding::updateBoundArrows({}, pair.scene);
    ArrowBinding::updateBoundArrows({QStringLiteral("NOBODY")}, pair.scene);
    EXPECT_EQ(spy.count(), 1);
}

TEST(ArrowBinding, UpdateBoundArrowsSkipsDeletedLines)
{
    BoundPair pair;
    pair.scene.mutateElement(2, [](KorvelElement& e) { e.isDeleted = true; });
    const KorvelElement before = pair.currentArrow();
    ArrowBinding::updateBoundArrows({pair.start.id}, pair.scene);
    EXPECT_EQ(pair.currentArrow(), before);
}

TEST(ArrowBinding, BoundElementIsRecordedOnceAsArrow)
{
    Scene scene;
    KorvelElement shape = shapeAt(ElementType::rectangle, 0, 0, 10, 10);
    shape.boundElements = QList<BoundElement>{{QStringLiteral("TEXT"), QStringLiteral("text")}};
    scene.addElement(shape);
    ArrowBinding::addBoundElement(QStringLiteral("LINE"), shape.id, scene);
    // The repeat must not add a second entry, nor the unknown id a new element.
    ArrowBinding::addBoundElement(QStringLiteral("LINE"), shape.id, scene);
    ArrowBinding::addBoundElement(QStringLiteral("LINE"), QStringLiteral("MISSING"), scene);
    const QList<BoundElement> expected{
        {QStringLiteral("TEXT"), QStringLiteral("text")}, {QStringLiteral("LINE"), QStringLiteral("arrow")}};
    EXPECT_EQ(elementWithId(scene, shape.id).boundElements, expected);
    EXPECT_EQ(scene.elements().size(), 1);
}

TEST(ArrowBinding, HugeShapeLeavesTheBoundEndFinite)
{
    Scene scene;
    // The largest double is about 1.8e308, so this shape's centre and right edge overflow to
    // infinity. With no finite anchor to move to, the end keeps its place at (500, 50).
    KorvelElement huge = shapeAt(ElementType::rectangle, 1.7e308, 0, 1.7e308, 100);
    scene.addElement(huge);
    KorvelElement arrow = KorvelElement::newArrow({0, 50}, {500, 50});
    arrow.endBinding = ElementBinding{huge.id, 0, 4};
    ArrowBinding::reroute(arrow, scene);
    expectRoute(arrow, {0, 50}, {500, 50});
}

} // namespace
} // namespace korvel
