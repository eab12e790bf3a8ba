/*
 * Checks the pure geometry of the glyph, without painting: a ring of four coloured arcs and a bar,
 * all computed from a width and a height. The first test covers sizes and positions, the second
 * the order, angles and colours of the arcs.
 */
#include "ui/GoogleGlyphGeometry.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Compares with a small tolerance, because the values are products of fractions that doubles
// cannot hold exactly.
void expectRect(const QRectF& actual, double x, double y, double w, double h)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
    EXPECT_NEAR(actual.width(), w, 1e-9);
    EXPECT_NEAR(actual.height(), h, 1e-9);
}

TEST(GoogleGlyphGeometry, RingFillsTheTopLeftSquareAndTheBarIsCentredOnTheWholeSpace)
{
    // The circle is the middle of the stroke, so it is inset by half the line width: for 18 × 18
    // that is 3.96 / 2 = 1.98, leaving 18 - 3.96 = 14.04. The bar's left edge is 9 + 2.52 - 7.56 /
    // 2 = 7.74. At a width of 30 the centre moves to 15, which gives 13.74.
    struct Case {
        double w, h;
        double lineWidth;
        double circle[4];
        double bar[4];
    };
    const Case cases[] = {
        // The Google button's frame: ring from 5.04 to 9 around (9, 9); bar
        // 7.56 × 3.96 centred 2.52 right of the ring's centre.
        {18, 18, 3.96, {1.98, 1.98, 14.04, 14.04}, {7.74, 7.02, 7.56, 3.96}},
        // Wider than high: the ring keeps to the left square, the bar moves
        // with the centre of the whole space.
        {30, 18, 3.96, {1.98, 1.98, 14.04, 14.04}, {13.74, 7.02, 7.56, 3.96}},
        {18, 30, 3.96, {1.98, 1.98, 14.04, 14.04}, {7.74, 13.02, 7.56, 3.96}},
        {0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const GoogleGlyphGeometry glyph = googleGlyphGeometry(c.w, c.h);
        EXPECT_NEAR(glyph.lineWidth, c.lineWidth, 1e-9);
        expectRect(glyph.circle, c.circle[0], c.circle[1], c.circle[2], c.circle[3]);
        expectRect(glyph.bar, c.bar[0], c.bar[1], c.bar[2], c.bar[3]);
    }
}

TEST(GoogleGlyphGeometry, FourQuarterArcsInTheBrandColoursThenTheBlueBar)
{
    const GoogleGlyphGeometry glyph = googleGlyphGeometry(18, 18);
    ASSERT_EQ(glyph.arcs.size(), 4);
    const struct {
        const char* colour;
        double start, end;
    } expected[] = {{"#4285F4", -45, 45}, {"#34A853", 45, 135}, {"#FBBC05", 135, 225}, {"#EA4335", 225, 315}};
    // Each arc starts where the one before it ends, from -45 to 315 degrees, so the four close the
    // full circle without gap or overlap.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(glyph.arcs[i].colorHex, QString::fromLatin1(expected[i].colour));
        EXPECT_EQ(glyph.arcs[i].startAngle, expected[i].start);
        EXPECT_EQ(glyph.arcs[i].endAngle, expected[i].end);
    }
    EXPECT_EQ(glyph.barColorHex, QStringLiteral("#4285F4"));
}

} // namespace
} // namespace korvel
