/*
 * Checks the boxes ElementExtent gives for an element. The painted extent is tested by drawing
 * elements with ElementRenderer and looking for ink outside it, the geometric and drawn ones
 * against numbers worked out by hand. Geometric leaves rotation out and drawn takes it in. Each
 * result is optional and is empty when the element has no usable extent.
 */
#include "render/ElementExtent.h"
#include "render/ElementRenderer.h"

#include "TestElements.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <limits>

namespace korvel {
namespace {

using test::element;
using test::linear;

// Every pixel an element inks lies in its painted extent.
TEST(ElementExtent, PaintedExtentHoldsEveryDrawnPixel)
{
    // The elements stand well inside the 400 by 400 canvas, because ink beyond its edge would go
    // uncounted.
    KorvelElement roughWide = element(ElementType::rectangle, 100, 100, 120, 60);
    roughWide.roughness = 2;
    roughWide.strokeWidth = 8;
    KorvelElement diamond = element(ElementType::diamond, 100, 100, 90, 140);
    diamond.roughness = 3;
    KorvelElement ellipse = element(ElementType::ellipse, 100, 100, 150, 40);
    ellipse.strokeWidth = 5;
    KorvelElement arrow = linear(ElementType::arrow, 150, 150, {{0, 0}, {-40, 60}, {80, -30}});
    arrow.strokeWidth = 6;
    // The corner is so sharp that a full miter point would reach about 10 stroke widths, or 60
    // units, past it.
    KorvelElement sharpLine = linear(ElementType::line, 150, 150, {{0, 0}, {100, 5}, {0, 10}});
    sharpLine.roughness = 0;
    sharpLine.strokeWidth = 6;
    // Just under the miter limit: the join's point reaches about 4.6 widths out.
    KorvelElement mitered = linear(ElementType::line, 150, 150, {{0, 0}, {100, 11}, {0, 22}});
    // At a width of 6 the point ends about 27 units to the right of the corner at x = 250.
    mitered.roughness = 0;
    mitered.strokeWidth = 6;
    KorvelElement freehand = linear(ElementType::freedraw, 120, 120, {{0, 0}, {100, 0}, {0, 30}, {100, 90}});
    freehand.strokeWidth = 4;
    KorvelElement words = test::text(120, 120, "Wide words\nand more", 28);
    KorvelElement lockedTiny = element(ElementType::rectangle, 150, 150, 4, 4);
    lockedTiny.locked = true;
    KorvelElement turned = element(ElementType::rectangle, 120, 160, 160, 30);
    turned.angle = 0.7;
    turned.strokeWidth = 6;
    KorvelElement frame = element(ElementType::frame, 120, 150, 100, 60);
    frame.textData = TextElementData{20, FontFamily::normal, TextAlign::left, "A long frame label"};

    for (const KorvelElement& e : {roughWide, diamond, ellipse, arrow, sharpLine, mitered, freehand, words, lockedTiny, turned,
             frame}) {
        SCOPED_TRACE(rawValue(e.type).toStdString());
        QImage image = test::canvas(400, 400);
        {
            QPainter painter(&image);
            ElementRenderer::drawElement(e, painter, nullptr);
        }
        const auto extent = ElementExtent::painted(e);
        ASSERT_TRUE(extent);
        int outside = 0, inked = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                if (test::isWhite(image, x, y))
                    continue;
                ++inked;
                // Pixels are judged by their centres, with one unit to spare on each side: for a
                // right edge at 220, the pixel at x = 220 still passes and the one at 221 does
                // not.
                if (!extent->adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)))
                    ++outside;
            }
        // Without any ink the check below would pass for nothing.
        EXPECT_GT(inked, 0);
        EXPECT_EQ(outside, 0);
        // And it is not wildly larger than what it holds.
        EXPECT_LT(extent->width() * extent->height(), 400.0 * 400.0);
    }
}

TEST(ElementExtent, GeometricExtentIsTheNormalisedBoxWithThePoints)
{
    // Negative sizes run back from the origin: x from 100 to 60 and y from 50 to 30.
    EXPECT_EQ(ElementExtent::geometric(element(ElementType::rectangle, 100, 50, -40, -20)), QRectF(60, 30, 40, 20));
    KorvelElement line = linear(ElementType::line, 10, 10, {{0, 0}, {-5, 30}});
    // Points are relative to the element's position, so they lie at (10, 10) and (5, 40).
    EXPECT_EQ(ElementExtent::geometric(line), QRectF(5, 10, 5, 30));
    // Rotation counts only for the drawn extent.
    KorvelElement turned = element(ElementType::rectangle, 0, 0, 100, 20);
    // A quarter turn about the centre (50, 10) makes the box 20 wide and 100 high, so it starts at
    // 50 - 10 = 40 and 10 - 50 = -40.
    turned.angle = M_PI / 2;
    EXPECT_EQ(ElementExtent::geometric(turned), QRectF(0, 0, 100, 20));
    const auto drawn = ElementExtent::drawn(turned);
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(drawn->left(), 40, 1e-9);
    EXPECT_NEAR(drawn->top(), -40, 1e-9);
    EXPECT_NEAR(drawn->width(), 20, 1e-9);
    EXPECT_NEAR(drawn->height(), 100, 1e-9);
}

TEST(ElementExtent, NothingForNonFiniteNumbersOrSelections)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    KorvelElement e = element(ElementType::rectangle, nan, 0, 10, 10);
    EXPECT_FALSE(ElementExtent::geometric(e));
    e = element(ElementType::rectangle, 0, 0, inf, 10);
    EXPECT_FALSE(ElementExtent::painted(e));
    e = element(ElementType::rectangle, 0, 0, 10, 10);
    e.angle = inf;
    EXPECT_FALSE(ElementExtent::drawn(e));
    // Here the bad number is the font size; position and angle are fine.
    e = test::text(0, 0, "x", nan);
    EXPECT_FALSE(ElementExtent::drawn(e));
    // All numbers are finite here, so it is the type alone that leaves no extent.
    EXPECT_FALSE(ElementExtent::painted(element(ElementType::selection, 0, 0, 10, 10)));
}

} // namespace
} // namespace korvel
