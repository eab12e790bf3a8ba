/*
 * Holds fill patterns and strokes to worked numbers, without painting anything. Hachure lines and
 * dots are first checked for a whole box, and those full lists then serve as the measure for the
 * variants that produce only what meets an area. The two must share one starting point, or a
 * pattern would shift as the view moves. The stroke tests cover arrowhead wings, the smooth curve
 * through freehand points, and pens whose dash lengths are converted from world units. Many
 * comparisons are exact, so even a reordered sum can fail them.
 */
#include "render/FillPattern.h"
#include "render/StrokeGeometry.h"
#include "render/StrokePen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvel {
namespace {

TEST(FillPattern, GapAndSpacingFollowTheStrokeWidth)
{
    // At width 6 the gap is twice the width. At width 2 that would be only 4, and the gap is 8
    // instead. Dots behave alike: three widths give 15 at width 5, but 10 rather than 6 at width
    // 2.
    EXPECT_EQ(FillPattern::hachureGap(2), 8);
    EXPECT_EQ(FillPattern::hachureGap(6), 12);
    EXPECT_EQ(FillPattern::dotSpacing(2), 10);
    EXPECT_EQ(FillPattern::dotSpacing(5), 15);
}

TEST(FillPattern, HachureFamiliesSpanTheBoxAtFortyFiveDegrees)
{
    const QRectF box(0, 0, 100, 100);
    const QList<QLineF> first = FillPattern::hachureLines(box, FillPattern::kCos45, FillPattern::kSin45, 8);
    const QList<QLineF> second = FillPattern::hachureLines(box, FillPattern::kCos45, -FillPattern::kSin45, 8);
    // The lines step by 8 across the diagonal of about 141.4: 17 whole steps fit, which makes 18
    // lines.
    ASSERT_EQ(first.size(), 18);
    ASSERT_EQ(second.size(), 18);
    const double d = std::hypot(100.0, 100.0);
    for (const QLineF& line : first) {
        // Each line reaches a full diagonal to either side of its middle. No point of the box is
        // more than half a diagonal from the centre, so the lines cross the box completely.
        EXPECT_NEAR(line.length(), 2 * d, 1e-9);
        EXPECT_NEAR(line.angle(), 315, 1e-9); // down and to the right on a y-down screen
    }
    // The first line sits at t = -D/2 from the centre along the normal.
    const double t = -0.5 * d;
    // Equality is to the last bit, so the terms are grouped in a fixed order. In round numbers the
    // line runs from (-100, 0) to (100, 200) and touches the box's bottom left corner.
    EXPECT_EQ(first[0].x1(), (50 - FillPattern::kCos45 * d) + t * FillPattern::kSin45);
    EXPECT_EQ(first[0].y2(), (FillPattern::kSin45 * d + 50) - t * FillPattern::kCos45);
    EXPECT_EQ(FillPattern::hachureLineCount(box, 8), 18);
}

TEST(FillPattern, DotsFormALatticeFromTheTopLeftCorner)
{
    const QList<QPointF> dots = FillPattern::dotCentres(QRectF(5, 5, 30, 25), 10);
    // Columns fall at 5, 15, 25 and 35, the last right on the far edge and still counted. Rows
    // fall at 5, 15 and 25, since 35 is past the bottom at 30.
    ASSERT_EQ(dots.size(), 4 * 3);
    EXPECT_EQ(dots.first(), QPointF(5, 5));
    EXPECT_EQ(dots.last(), QPointF(35, 25));
    EXPECT_EQ(FillPattern::dotCount(QRectF(5, 5, 30, 25), 10), 12);
}

TEST(FillPattern, AreaVariantsGiveTheLinesAndDotsThatMeetTheArea)
{
    const QRectF box(0, 0, 400, 300);
    const QRectF area(120, 80, 60, 40);
    const auto inArea = FillPattern::hachureLinesIn(box, FillPattern::kCos45, FillPattern::kSin45, 8, area, 1000);
    ASSERT_TRUE(inArea);
    const QList<QLineF> all = FillPattern::hachureLines(box, FillPattern::kCos45, FillPattern::kSin45, 8);
    const QList<QLineF> meeting = FillPattern::trimmed(all, area, 0);
    // Each line meeting the area is among the area's lines (the area variant
    // may add one line either side, which the trim then drops).
    EXPECT_GE(inArea->size(), meeting.size());
    EXPECT_LE(inArea->size(), meeting.size() + 2);
    EXPECT_EQ(FillPattern::trimmed(*inArea, area, 0).size(), meeting.size());

    const auto dots = FillPattern::dotCentresIn(box, 10, area, 1000);
    ASSERT_TRUE(dots);
    qsizetype expected = 0;
    for (const QPointF& p : FillPattern::dotCentres(box, 10))
        expected += area.adjusted(-1, -1, 1, 1).contains(p) ? 1 : 0;
    // The area grown by 1 holds lattice columns 120 to 180 and rows 80 to 120, so 7 * 5 = 35 dots
    // are expected.
    EXPECT_EQ(dots->size(), expected);
}

TEST(FillPattern, AreaVariantsStayBoundedOnHugeShapes)
{
    const QRectF huge(0, 0, 1e7, 1e7);
    const QRectF screen(5e6, 5e6, 1920, 1080);
    // The whole box would take about 1.8 million lines. The screen's diagonal is about 2200, so at
    // a gap of 8 some 275 lines can meet it.
    const auto lines = FillPattern::hachureLinesIn(huge, FillPattern::kCos45, FillPattern::kSin45, 8, screen, 100000);
    ASSERT_TRUE(lines);
    EXPECT_GT(lines->size(), 0);
    EXPECT_LT(lines->size(), 500);
    // Too many to draw: nothing rather than an endless list.
    EXPECT_FALSE(FillPattern::dotCentresIn(huge, 10, huge, 1000));
    // The line count here is around 2e299, beyond any integer type, so the limit has to be tested
    // before the count is converted to one.
    EXPECT_FALSE(FillPattern::hachureLinesIn(QRectF(0, 0, 1e300, 1e300), FillPattern::kCos45,
        FillPattern::kSin45, 8, QRectF(0, 0, 1e300, 1e300), 1000));
}

TEST(FillPattern, TrimmingKeepsTheDashPhase)
{
    const QList<QLineF> lines{QLineF(0, 10, 1000, 10), QLineF(0, 500, 1000, 500)};
    // A dash pattern begins anew at the start of each line, so a cut at any other place would make
    // the dashes slide as the area moves. One unit is kept around the area: 103 - 1 = 102 goes
    // back to 7 * 14 = 98, and the end is 153 + 1 = 154. With a period of 0 the start stays at
    // 102.
    const QList<QLineF> cut = FillPattern::trimmed(lines, QRectF(103, 0, 50, 50), 14);
    ASSERT_EQ(cut.size(), 1); // the second line misses the area
    // Starts at a whole number of 14-unit periods from x = 0, before the area.
    EXPECT_DOUBLE_EQ(cut[0].x1(), 98);
    EXPECT_DOUBLE_EQ(cut[0].x2(), 154);
    const QList<QLineF> solid = FillPattern::trimmed(lines, QRectF(103, 0, 50, 50), 0);
    EXPECT_DOUBLE_EQ(solid[0].x1(), 102);
}

TEST(StrokeGeometry, ArrowheadOpensBackFromTheTip)
{
    const auto head = StrokeGeometry::arrowhead({{0, 0}, {100, 0}}, 2);
    ASSERT_TRUE(head);
    // This is 0.8 times pi, or 144 degrees from the line's direction, so each wing leans 36
    // degrees off the shaft. With a length of 10 the first wing ends near (91.9, 5.9).
    const double k = 2.5132741228718345;
    EXPECT_EQ(head->tip, QPointF(100, 0));
    EXPECT_EQ(head->wing1, QPointF(std::cos(k) * 10 + 100, std::sin(k) * 10));
    EXPECT_EQ(head->wing2, QPointF(std::cos(-k) * 10 + 100, std::sin(-k) * 10));
    EXPECT_LT(head->wing1.x(), 100);
    EXPECT_GT(head->wing1.y(), 0);
    EXPECT_LT(head->wing2.y(), 0);

    // A wide stroke makes a longer head: three widths.
    const auto wide = StrokeGeometry::arrowhead({{0, 0}, {0, 50}}, 8);
    ASSERT_TRUE(wide);
    // Three widths of 8 make 24. At width 2 the same rule would give 6, yet the head above is 10
    // long.
    EXPECT_NEAR(QLineF(wide->tip, wide->wing1).length(), 24, 1e-12);
}

TEST(StrokeGeometry, ArrowheadNeedsTwoPoints)
{
    EXPECT_FALSE(StrokeGeometry::arrowhead({}, 2));
    EXPECT_FALSE(StrokeGeometry::arrowhead({{3, 4}}, 2));
    // Coincident last points point the head to the right (atan2(0, 0) = 0).
    const auto head = StrokeGeometry::arrowhead({{0, 0}, {5, 5}, {5, 5}}, 2);
    ASSERT_TRUE(head);
    EXPECT_LT(head->wing1.x(), 5);
    // The wings lie equally far above and below y = 5, as they do for a level line.
    EXPECT_NEAR(head->wing1.y() - 5, -(head->wing2.y() - 5), 1e-12);
}

TEST(StrokeGeometry, FreeDrawCurveControlsUseClampedNeighbours)
{
    const QList<QPointF> points{{0, 0}, {60, 0}, {60, 60}};
    // Each control point is a sixth of the way along the line joining the neighbours on either
    // side. At the middle point that line is (60, 60), so the controls around it sit 10 before and
    // 10 after on both axes: (50, -10) and (70, 10). At the ends the missing neighbour is replaced
    // by the end point itself.
    const QList<CubicSegment> curve = StrokeGeometry::freeDrawCurve(points);
    ASSERT_EQ(curve.size(), 2);
    // k = 0: P-1 is P0.
    EXPECT_EQ(curve[0].control1, QPointF(10, 0));
    EXPECT_EQ(curve[0].control2, QPointF(50, -10));
    EXPECT_EQ(curve[0].to, QPointF(60, 0));
    // k = 1: P3 is P2.
    EXPECT_EQ(curve[1].control1, QPointF(70, 10));
    EXPECT_EQ(curve[1].control2, QPointF(60, 50));
    EXPECT_EQ(curve[1].to, QPointF(60, 60));

    const QPainterPath two = StrokeGeometry::freeDrawPath({{1, 2}, {3, 4}});
    // Two points give a move and one straight line, with no curve. A single point gives an empty
    // path.
    ASSERT_EQ(two.elementCount(), 2);
    EXPECT_TRUE(two.elementAt(1).isLineTo());
    EXPECT_TRUE(StrokeGeometry::freeDrawPath({{1, 2}}).isEmpty());
}

TEST(StrokePen, DashesAreGivenInWorldUnits)
{
    struct Case {
        double width;
        QList<double> lengths;
        QList<qreal> pattern; // in pen widths; empty for a solid pen
    };
    // Qt counts dash patterns in pen widths, so world lengths are divided by the width: 8 and 6
    // become 4 and 3 for a pen of 2, but stay 8 and 6 for a pen of 1. A width of zero or less
    // cannot be divided by and gives a solid pen.
    const QList<Case> cases{
        {2, StrokePen::dashLengths(StrokeStyle::dashed, 2), {4, 3}},
        {2, StrokePen::dashLengths(StrokeStyle::dotted, 2), {1, 2}},
        {2, {5, 5}, {2.5, 2.5}},           // the image placeholder
        {1, StrokePen::dashLengths(StrokeStyle::dashed, 2), {8, 6}}, // hachure lines of a width-2 shape
        {1.5, {6, 4}, {4, 4 / 1.5}},
        {0, StrokePen::dashLengths(StrokeStyle::dashed, 0), {}},     // nothing to scale by: solid
        {-3, {5, 5}, {}},
        {2, StrokePen::dashLengths(StrokeStyle::solid, 2), {}},
    };
    for (const Case& c : cases) {
        const QPen pen = StrokePen::make(Qt::black, c.width, c.lengths);
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        // A square cap, which is QPen's default, would lengthen each dash by a pen width: 8 on and
        // 6 off at width 2 would look like 10 and 4.
        EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
        EXPECT_EQ(pen.joinStyle(), Qt::SvgMiterJoin);
        EXPECT_EQ(pen.miterLimit(), 10);
        if (c.pattern.isEmpty()) {
            EXPECT_EQ(pen.style(), Qt::SolidLine);
        } else {
            EXPECT_EQ(pen.style(), Qt::CustomDashLine);
            // This stops the test on a size mismatch, before the loop could index past the end of
            // the pen's pattern.
            ASSERT_EQ(pen.dashPattern().size(), c.pattern.size());
            for (int i = 0; i < c.pattern.size(); ++i)
                EXPECT_DOUBLE_EQ(pen.dashPattern()[i], c.pattern[i]);
        }
    }
}

} // namespace
} // namespace korvel
