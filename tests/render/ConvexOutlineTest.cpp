#include "render/ConvexOutline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvel {
namespace {

TEST(ConvexOutline, ClipsSegmentsToRectanglesDiamondsAndEllipses)
{
    const ConvexOutline rect = ConvexOutline::polygon(QPolygonF(QRectF(0, 0, 100, 50)));
    auto range = rect.clip(QLineF(-50, 25, 150, 25));
    ASSERT_TRUE(range);
    EXPECT_DOUBLE_EQ(range->first, 0.25);
    EXPECT_DOUBLE_EQ(range->second, 0.75);
    EXPECT_FALSE(rect.clip(QLineF(-50, 80, 150, 80)));

    const ConvexOutline diamond = ConvexOutline::polygon({{50, 0}, {100, 50}, {50, 100}, {0, 50}, {50, 0}});
    range = diamond.clip(QLineF(0, 50, 100, 50));
    ASSERT_TRUE(range);
    EXPECT_NEAR(range->first, 0, 1e-12);
    EXPECT_NEAR(range->second, 1, 1e-12);
    range = diamond.clip(QLineF(0, 25, 100, 25));
    ASSERT_TRUE(range);
    EXPECT_NEAR(range->first, 0.25, 1e-12);
    EXPECT_NEAR(range->second, 0.75, 1e-12);

    const ConvexOutline ellipse = ConvexOutline::ellipse(QRectF(0, 0, 200, 100));
    range = ellipse.clip(QLineF(-100, 50, 300, 50));
    ASSERT_TRUE(range);
    EXPECT_NEAR(range->first, 0.25, 1e-12);
    EXPECT_NEAR(range->second, 0.75, 1e-12);
    EXPECT_TRUE(ellipse.contains({100, 50}));
    EXPECT_FALSE(ellipse.contains({5, 5}));

    // An outline of no area holds nothing.
    EXPECT_FALSE(ConvexOutline::polygon(QPolygonF(QRectF(0, 0, 0, 50))).clip(QLineF(-5, 10, 5, 10)));
    EXPECT_FALSE(ConvexOutline::ellipse(QRectF(0, 0, 10, 0)).contains({5, 0}));
}

TEST(ConvexOutline, DashedLinesComeBackAsDashesCutAtTheOutline)
{
    const ConvexOutline rect = ConvexOutline::polygon(QPolygonF(QRectF(10, 0, 25, 10)));
    // Dashes of 8 with gaps of 6 from x = 0: [0, 8], [14, 22], [28, 36], ...
    const auto dashes = rect.clippedLines({QLineF(0, 5, 100, 5)}, 8, 6, 100);
    ASSERT_TRUE(dashes);
    ASSERT_EQ(dashes->size(), 2);
    EXPECT_DOUBLE_EQ((*dashes)[0].x1(), 14);
    EXPECT_DOUBLE_EQ((*dashes)[0].x2(), 22);
    EXPECT_DOUBLE_EQ((*dashes)[1].x1(), 28);
    EXPECT_DOUBLE_EQ((*dashes)[1].x2(), 35);
    // Solid lines come back whole, cut at the outline.
    const auto solid = rect.clippedLines({QLineF(0, 5, 100, 5), QLineF(0, 50, 100, 50)}, 0, 0, 100);
    ASSERT_TRUE(solid);
    ASSERT_EQ(solid->size(), 1);
    EXPECT_DOUBLE_EQ(solid->first().x1(), 10);
    EXPECT_DOUBLE_EQ(solid->first().x2(), 35);
    // Too many pieces: nothing.
    EXPECT_FALSE(rect.clippedLines({QLineF(0, 5, 100, 5)}, 1e-9, 1e-9, 1000));
}

TEST(ConvexOutline, PolygonsAreCutToTheOutline)
{
    const ConvexOutline ellipse = ConvexOutline::ellipse(QRectF(0, 0, 100, 100));
    const QPolygonF square(QRectF(80, 40, 40, 20));
    const QPolygonF cut = ellipse.clipped(square);
    ASSERT_GE(cut.size(), 3);
    for (const QPointF& p : cut)
        EXPECT_LE(std::hypot(p.x() - 50, p.y() - 50), 50.02); // the polygon stays within 0.02 of the circle
    EXPECT_TRUE(ellipse.clipped(QPolygonF(QRectF(200, 200, 5, 5))).isEmpty());
    // A polygon inside or outside every edge by a hair still comes back cut
    // exactly: wholly inside, it comes back as it was.
    const QPolygonF inside(QRectF(40, 40, 20, 20));
    EXPECT_EQ(ellipse.clipped(inside), inside);
    const ConvexOutline rect = ConvexOutline::polygon(QPolygonF(QRectF(0, 0, 10, 10)));
    const QPolygonF touching(QRectF(10, 2, 3, 3));
    EXPECT_TRUE(rect.clipped(touching).isEmpty() || rect.clipped(touching).boundingRect().width() == 0);
    const QPolygonF straddling(QRectF(10 - 1e-12, 2, 3, 3));
    const QPolygonF sliver = rect.clipped(straddling);
    ASSERT_GE(sliver.size(), 3);
    EXPECT_LE(sliver.boundingRect().right(), 10);
}

// An ellipse made for lines and points cuts and tells them as one made for
// polygons does, and cuts no polygon.
TEST(ConvexOutline, EllipseForLinesAndPointsNeedsNoCorners)
{
    const QRectF box(3, 7, 140, 90);
    const ConvexOutline full = ConvexOutline::ellipse(box);
    const ConvexOutline light = ConvexOutline::ellipse(box, ConvexOutline::Cutting::linesAndPoints);
    for (const QLineF& line : {QLineF(-10, 50, 200, 50), QLineF(0, 0, 150, 100), QLineF(-5, -5, 1, 1)})
        EXPECT_EQ(light.clip(line), full.clip(line));
    for (const QPointF& p : {QPointF(73, 52), QPointF(4, 8), QPointF(142, 52), QPointF(143.5, 52)})
        EXPECT_EQ(light.contains(p), full.contains(p));
    EXPECT_TRUE(light.clipped(QPolygonF(QRectF(60, 40, 10, 10))).isEmpty());
    EXPECT_FALSE(ConvexOutline::ellipse(QRectF(0, 0, 10, 0), ConvexOutline::Cutting::linesAndPoints).contains({5, 0}));
}

} // namespace
} // namespace korvel
