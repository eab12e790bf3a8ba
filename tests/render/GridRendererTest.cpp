#include "render/GridRenderer.h"

#include "TestElements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvel {
namespace {

TEST(GridRenderer, DotsEveryFortyUnitsInViewCoordinates)
{
    const QList<GridRenderer::Dot> dots = GridRenderer::dots(QRectF(0, 0, 100, 60), 1, QPointF(0, 0));
    // Columns u = 0, 40, 80, 120 and rows v = 0, 40, 80.
    ASSERT_EQ(dots.size(), 4 * 3);
    EXPECT_EQ(dots.first().centre, QPointF(0, 0));
    EXPECT_EQ(dots.last().centre, QPointF(120, 80));
}

TEST(GridRenderer, ScrollAndZoomMoveTheDots)
{
    const QList<GridRenderer::Dot> dots = GridRenderer::dots(QRectF(0, 0, 50, 50), 2, QPointF(15, 5));
    ASSERT_FALSE(dots.isEmpty());
    for (const GridRenderer::Dot& dot : dots) {
        // (u + scroll) * zoom with u a multiple of 40.
        EXPECT_EQ(std::fmod(dot.centre.x() / 2 - 15, 40), 0) << dot.centre.x();
        EXPECT_EQ(std::fmod(dot.centre.y() / 2 - 5, 40), 0) << dot.centre.y();
    }
}

TEST(GridRenderer, MajorDotsWhereBothCoordinatesAreMultiplesOf200)
{
    for (const GridRenderer::Dot& dot : GridRenderer::dots(QRectF(0, 0, 480, 480), 1, QPointF(0, 0))) {
        const bool expected = std::fmod(dot.centre.x(), 200) == 0 && std::fmod(dot.centre.y(), 200) == 0;
        EXPECT_EQ(dot.major, expected) << dot.centre.x() << "," << dot.centre.y();
    }
}

TEST(GridRenderer, HiddenWhenDotsWouldBeCloserThanSixPixels)
{
    EXPECT_FALSE(GridRenderer::dots(QRectF(0, 0, 300, 300), 0.15, QPointF()).isEmpty());
    EXPECT_TRUE(GridRenderer::dots(QRectF(0, 0, 300, 300), 0.1, QPointF()).isEmpty());
}

TEST(GridRenderer, HostileNumbersDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(GridRenderer::dots(QRectF(0, 0, 100, 100), nan, QPointF()).isEmpty());
    EXPECT_TRUE(GridRenderer::dots(QRectF(0, 0, 100, 100), 1, QPointF(inf, 0)).isEmpty());
    EXPECT_TRUE(GridRenderer::dots(QRectF(0, 0, 1e12, 1e12), 1, QPointF()).isEmpty());
    // Far from the origin, where adding 40 would no longer move a double.
    const QList<GridRenderer::Dot> far = GridRenderer::dots(QRectF(0, 0, 100, 100), 1, QPointF(-1e17, -1e17));
    EXPECT_LE(far.size(), 16);
}

TEST(GridRenderer, RendersFaintGrayDots)
{
    QImage image = test::canvas(100, 100);
    {
        QPainter painter(&image);
        GridRenderer::render(painter, QRectF(0, 0, 100, 100), 4, QPointF(5, 5));
    }
    // Zoom 4 puts dots at (u + 5) * 4: 20, 180, ... so one at (20, 20).
    const QRgb centre = image.pixel(20, 20);
    EXPECT_LT(qRed(centre), 255);
    EXPECT_EQ(qRed(centre), qGreen(centre));
    EXPECT_TRUE(test::isWhite(image, 60, 60));
}

} // namespace
} // namespace korvel
