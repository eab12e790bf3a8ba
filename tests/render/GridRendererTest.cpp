/*
 * Tests the dot grid in two layers. The first tests check the list from dots(): positions that
 * follow (u + scroll) * zoom in steps of 40 units, the major flag, and the inputs that yield no
 * dots. The last test checks the pixels from render() against filledDots(), which draws a circle
 * for each entry of dots(), so that reference is only as good as the rule tested before it.
 */
#include "render/GridRenderer.h"

#include "TestElements.h"

#include <QPainter>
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
    // The list runs past the view on both axes: to 120 for a width of 100 and to 80 for a height
    // of 60.
    EXPECT_EQ(dots.last().centre, QPointF(120, 80));
}

TEST(GridRenderer, ScrollAndZoomMoveTheDots)
{
    const QList<GridRenderer::Dot> dots = GridRenderer::dots(QRectF(0, 0, 50, 50), 2, QPointF(15, 5));
    ASSERT_FALSE(dots.isEmpty());
    // For u = 0 the centre is at x (0 + 15) * 2 = 30, and 30 / 2 - 15 gives back 0. These values
    // are exact in a double, so comparing with 0 needs no tolerance.
    for (const GridRenderer::Dot& dot : dots) {
        // (u + scroll) * zoom with u a multiple of 40.
        EXPECT_EQ(std::fmod(dot.centre.x() / 2 - 15, 40), 0) << dot.centre.x();
        EXPECT_EQ(std::fmod(dot.centre.y() / 2 - 5, 40), 0) << dot.centre.y();
    }
}

TEST(GridRenderer, MajorDotsWhereBothCoordinatesAreMultiplesOf200)
{
    for (const GridRenderer::Dot& dot : GridRenderer::dots(QRectF(0, 0, 480, 480), 1, QPointF(0, 0))) {
        // Both axes must agree: (200, 400) is major, (200, 40) is not.
        const bool expected = std::fmod(dot.centre.x(), 200) == 0 && std::fmod(dot.centre.y(), 200) == 0;
        EXPECT_EQ(dot.major, expected) << dot.centre.x() << "," << dot.centre.y();
    }
}

TEST(GridRenderer, HiddenWhenDotsWouldBeCloserThanSixPixels)
{
    // At zoom 0.15 the dots are 40 × 0.15 = 6 pixels apart, just enough to show; at 0.1 they are 4
    // apart.
    EXPECT_FALSE(GridRenderer::dots(QRectF(0, 0, 300, 300), 0.15, QPointF()).isEmpty());
    EXPECT_TRUE(GridRenderer::dots(QRectF(0, 0, 300, 300), 0.1, QPointF()).isEmpty());
}

TEST(GridRenderer, HostileNumbersDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Comparisons with NaN are false, so a plain "too small" test on the zoom would let it
    // through.
    EXPECT_TRUE(GridRenderer::dots(QRectF(0, 0, 100, 100), nan, QPointF()).isEmpty());
    EXPECT_TRUE(GridRenderer::dots(QRectF(0, 0, 100, 100), 1, QPointF(inf, 0)).isEmpty());
    // This view would need 2.5e10 columns and as many rows, far too many to list.
    EXPECT_TRUE(GridRenderer::dots(QRectF(0, 0, 1e12, 1e12), 1, QPointF()).isEmpty());
    // Far from the origin, where adding 40 would no longer move a double.
    const QList<GridRenderer::Dot> far = GridRenderer::dots(QRectF(0, 0, 100, 100), 1, QPointF(-1e17, -1e17));
    // A view of 100 units needs at most 4 columns and 4 rows at this spacing, hence 16.
    EXPECT_LE(far.size(), 16);
}

// The dots as drawn by filling every circle along the rule.
QImage filledDots(QSize size, double ratio, double zoom, QPointF scroll)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(ratio, ratio);
    // The size is in device pixels but the dots are in logical units: at ratio 2, 240 by 180
    // pixels show 120 by 90 units.
    for (const GridRenderer::Dot& dot : GridRenderer::dots(QRectF(QPointF(), QSizeF(size) / ratio), zoom, scroll)) {
        // The colour, alphas and radii must agree with what render() paints, or the comparison
        // below fails.
        QColor color(142, 142, 147);
        color.setAlphaF(dot.major ? 0.4 : 0.25);
        painter.setBrush(color);
        const double r = dot.major ? 1.2 : 0.8;
        painter.drawEllipse(dot.centre, r, r);
    }
    return image;
}

// Dots copied from their small pictures land where filling each circle puts
// them, in the same colours, at any placement within a pixel; only the
// given rectangle changes.
TEST(GridRenderer, DrawsTheDotsTheRuleGivesWithinTheRectangle)
{
    struct Case {
        double ratio, zoom;
        QPointF scroll;
    };
    // Dots lie 160 units apart at zoom 4 and only 6.56 at 0.164, close to the hiding limit.
    // Fractional scrolls and ratios put centres between pixels.
    for (const Case& c : {Case{1, 4, {5, 5}}, Case{1, 0.164, {-13.37, 71.1}}, Case{2, 1.33, {0.3, -0.71}},
             Case{1.5, 0.7, {101.9, 3.3}}}) {
        const QSize size(240, 180);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        GridRenderer::render(image, {}, image.rect(), c.ratio, c.zoom, c.scroll);
        const QImage expected = filledDots(size, c.ratio, c.zoom, c.scroll);
        int largest = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                largest = std::max(largest, std::abs(qRed(image.pixel(x, y)) - qRed(expected.pixel(x, y))));
        EXPECT_LE(largest, 12) << c.zoom;

        // A target holding the pixels from `origin` on, as a band or a
        // tile of a wrapped picture holds them.
        for (const QPoint origin : {QPoint(0, 50), QPoint(70, 50)}) {
            QImage painted(size, QImage::Format_ARGB32_Premultiplied);
            painted.fill(Qt::white);
            // This image shares the memory of painted: it starts at the origin's row and column,
            // at 4 bytes a pixel, and keeps the full row stride. Its 100 rows cover y 50 to 149,
            // enough for the rectangle's 60 to 99.
            QImage held(painted.scanLine(origin.y()) + origin.x() * 4, size.width() - origin.x(), 100,
                int(painted.bytesPerLine()), painted.format());
            // The rectangle is in coordinates of the whole picture; for origin (70, 50) it starts
            // at (10, 10) within the held image.
            const QRect rect(80, 60, 100, 40);
            GridRenderer::render(held, origin, rect, c.ratio, c.zoom, c.scroll);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(painted.pixel(x, y), rect.contains(x, y) ? image.pixel(x, y) : qRgb(255, 255, 255))
                        << x << ", " << y << " from " << origin.x() << ", " << origin.y();
        }
    }
}

} // namespace
} // namespace korvel
