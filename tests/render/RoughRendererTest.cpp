/*
 * Pins down the random sequence and the hand-drawn outlines built from it, to the last bit of each
 * double. A seed drives the generator, the generator displaces the points of each stroke, and the
 * outline comes out as a list of move and quad commands. Most expected values are compared
 * exactly, so a change in the arithmetic, or in how many numbers are drawn and in what order,
 * fails here and would also redraw existing drawings differently. The later tests cover rules that
 * hold for any seed: the command layout, repeatability, flipped and empty boxes, and seed
 * overflow.
 */
#include "render/RoughRenderer.h"
#include "render/SeededGenerator.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvel {
namespace {

using Kind = RoughCommand::Kind;

// Leaves the control point at its default, as expectCommand reads it only for quads.
RoughCommand move(double x, double y)
{
    return {Kind::move, {}, {x, y}};
}

// Takes the control point first and the end point second, the order in which the expected values
// are listed.
RoughCommand quad(double cx, double cy, double x, double y)
{
    return {Kind::quad, {cx, cy}, {x, y}};
}

// Exact comparison, with the numbers printed in full on failure.
void expectCommand(const RoughCommand& actual, const RoughCommand& expected, const char* what, int index)
{
    // Names the outline and command in every failure below. The checks are EXPECTs, so one run
    // reports each coordinate that is off.
    SCOPED_TRACE(testing::Message() << what << " command " << index);
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.to.x(), expected.to.x());
    EXPECT_EQ(actual.to.y(), expected.to.y());
    if (expected.kind == Kind::quad) {
        EXPECT_EQ(actual.control.x(), expected.control.x());
        EXPECT_EQ(actual.control.y(), expected.control.y());
    }
}

// The three draws come from one generator, so both the seeding and the step from one state to the
// next are fixed. Seed 0 has to give a working sequence as well.
TEST(SeededGenerator, FirstValuesAreFixed)
{
    SeededGenerator one(1);
    EXPECT_EQ(one.next(), 0.4232091708727133);
    EXPECT_EQ(one.next(), 0.5094074428837208);
    EXPECT_EQ(one.next(), 0.6483593939634307);
    SeededGenerator zero(0);
    EXPECT_EQ(zero.next(), 0.10957860598549464);
    EXPECT_EQ(zero.next(), 0.2653852959177379);
    EXPECT_EQ(zero.next(), 0.8856239926684799);
}

TEST(SeededGenerator, ValuesStayWithinTheUnitInterval)
{
    // Negative seeds and the smallest 64-bit one are included because a signed remainder or
    // negation could push a value below 0. Both ends of the interval are allowed.
    for (const qint64 seed : {qint64(1), qint64(-1), std::numeric_limits<qint64>::min(), qint64(987654321)}) {
        SeededGenerator g(seed);
        for (int i = 0; i < 1000; ++i) {
            const double v = g.next();
            ASSERT_GE(v, 0.0);
            ASSERT_LE(v, 1.0);
        }
    }
}

TEST(RoughRenderer, AmplitudeFollowsRoughnessAndStrokeWidth)
{
    struct Case {
        double roughness, strokeWidth, amplitude;
    };
    // Roughness 0 gives no wobble at any width, and roughness 1 has its own smaller scale. At
    // width 2 the values 3, 0.5 and -1 all give 8, the same as roughness 2. At roughness 1, widths
    // 1 and 2 share 4.5, and width 4 raises it to 7.5.
    for (const Case& c : {Case{0, 2, 0}, Case{0, 40, 0}, Case{1, 1, 4.5}, Case{1, 2, 4.5}, Case{1, 4, 7.5},
             Case{2, 2, 8}, Case{2, 4, 13}, Case{3, 2, 8}, Case{0.5, 2, 8}, Case{-1, 2, 8}}) {
        SCOPED_TRACE(testing::Message() << "roughness " << c.roughness << " width " << c.strokeWidth);
        EXPECT_EQ(RoughRenderer::amplitude(c.roughness, c.strokeWidth), c.amplitude);
    }
}

TEST(RoughRenderer, LineMatchesTheReferenceStrokes)
{
    const RoughPath path = RoughRenderer::roughLine({0, 0}, {100, 0}, 1, 1, 2);
    // A line is drawn twice, each stroke a move and a quad over the full length. With roughness 1
    // and width 2 the amplitude is 4.5, and each start and end lies within that of (0, 0) or (100,
    // 0); the second start, for example, is off by 0.49 and -3.91.
    const RoughPath expected{
        move(-0.6911174621455802, 0.08466698595348676),
        quad(52.981088285044436, -0.48017970458104475, 101.33523454567087, -1.0542294854256584),
        move(0.4854182518145642, -3.911226192231863),
        quad(53.98336992016274, -2.9908140123740488, 103.0575349868292, -2.7140396149029344),
    };
    ASSERT_EQ(path.size(), expected.size());
    for (int i = 0; i < path.size(); ++i)
        expectCommand(path[i], expected[i], "line", i);
}

// Reference values worked out independently from the generator's definition.
TEST(RoughRenderer, ShapesMatchReferenceValues)
{
    // Holds the full command count but only a few commands by index, mostly from the beginning and
    // end of the outline. A slip in the random sequence midway still shows in the last command.
    struct Golden {
        const char* what;
        RoughPath path;
        qsizetype size;
        QList<std::pair<int, RoughCommand>> commands;
    };
    // The counts follow from the layout: four sides, two strokes each, two commands a stroke make
    // 16; two rounds of an ellipse, each a move and eight quads, make 18; a single line makes 4.
    const QList<Golden> goldens{
        {"rectangle", RoughRenderer::roughRect(QRectF(10, 20, 100, 50), 42, 1, 2), 16,
            {{0, move(10.61407293979517, 17.52917086052976)},
                {1, quad(61.536139169809424, 15.087436850842515, 109.2155448694656, 21.17358244855638)},
                {15, quad(10.178757823607679, 44.17589051850476, 9.001703626979594, 23.019291363630778)}}},
        {"diamond", RoughRenderer::roughDiamond(QRectF(0, 0, 80, 60), 7, 2, 4), 16,
            {{0, move(39.82351893781997, 11.84714799853744)},
                {1, quad(59.123111246289184, 8.568229315888024, 90.57097137180794, 24.091409296036442)},
                {14, move(3.9434880316384313, 36.770938104043346)},
                {15, quad(29.88048191771065, 31.393344985863358, 52.806589184085425, 4.1764940718927335)}}},
        {"ellipse", RoughRenderer::roughEllipse(QRectF(-20, -10, 120, 60), 99, 1, 1), 18,
            {{0, move(97.5993376449323, 19.68372502762361)},
                {1, quad(94.14861652066567, 34.39470521605946, 85.71945633715357, 41.97179271920101)},
                {8, quad(89.07738803155183, 10.540542900940938, 102.09808285241208, 16.59159840657891)},
                {9, move(98.76082195529074, 18.74305799666911)},
                {17, quad(92.78349085482503, 7.188233324120091, 96.34905921823281, 18.77980956250133)}}},
        {"negative seed", RoughRenderer::roughLine({5, 5}, {50, -20}, -123456789, 1, 3), 4,
            {{0, move(1.0423339610894415, 2.625157618366071)},
                {1, quad(24.742434917323934, -11.290920915228774, 49.12081490169125, -16.563138971369295)},
                {2, move(9.935190431285271, 8.887241722311868)},
                {3, quad(25.808648380918402, -4.521527383527625, 48.915967782231675, -24.27852169443957)}}},
        {"smallest seed",
            RoughRenderer::roughLine({0, 0}, {10, 10}, std::numeric_limits<qint64>::min(), 3, 1), 4,
            {{0, move(1.2513384780527037, 1.6271801647486903)},
                {1, quad(8.606268565942848, 1.9970738452792869, 3.6851731620037356, 16.419459259124814)},
                {2, move(1.265765608516503, 5.69567065774063)},
                {3, quad(3.62807676145316, 17.2635479257508, 17.72469688171605, 17.145241943861343)}}},
    };
    for (const Golden& g : goldens) {
        // Stops the test on a wrong size, since the indexes below would otherwise reach past the
        // end of the path.
        ASSERT_EQ(g.path.size(), g.size) << g.what;
        for (const auto& [index, command] : g.commands)
            expectCommand(g.path[index], command, g.what, index);
    }
}

TEST(RoughRenderer, OutlinesAreMovesAndQuadsOnly)
{
    const QRectF box(0, 0, 120, 80);
    for (const RoughPath& path : {RoughRenderer::roughRect(box, 5, 1, 2), RoughRenderer::roughDiamond(box, 5, 1, 2)}) {
        ASSERT_EQ(path.size(), 16);
        // Every stroke of a rectangle or diamond starts with its own move, so neighbouring sides
        // need not meet at the corner.
        for (int i = 0; i < path.size(); ++i)
            EXPECT_EQ(path[i].kind, i % 2 == 0 ? Kind::move : Kind::quad) << i;
    }
    const RoughPath ellipse = RoughRenderer::roughEllipse(box, 5, 1, 2);
    ASSERT_EQ(ellipse.size(), 18);
    // An ellipse moves only at commands 0 and 9, the start of each round; the quads between them
    // join up.
    for (int i = 0; i < ellipse.size(); ++i)
        EXPECT_EQ(ellipse[i].kind, i % 9 == 0 ? Kind::move : Kind::quad) << i;
    // Nothing closes a subpath: the painter path has exactly the commands'
    // points (each quad stored as a cubic of three).
    EXPECT_EQ(RoughRenderer::toPainterPath(ellipse).elementCount(), 2 + 16 * 3);
}

TEST(RoughRenderer, SameInputsGiveTheSameOutline)
{
    const QRectF box(3, 4, 50, 60);
    EXPECT_EQ(RoughRenderer::roughEllipse(box, 77, 2, 3), RoughRenderer::roughEllipse(box, 77, 2, 3));
    // For a rectangle, seed 0 draws the same outline as seed 12345. Changing that would change the
    // look of every shape whose seed is 0.
    EXPECT_EQ(RoughRenderer::roughRect(box, 0, 1, 2), RoughRenderer::roughRect(box, 12345, 1, 2));
    // Seed, roughness and stroke width each have to change the outline by themselves, even between
    // neighbouring seeds such as 77 and 78.
    EXPECT_NE(RoughRenderer::roughRect(box, 77, 1, 2), RoughRenderer::roughRect(box, 78, 1, 2));
    EXPECT_NE(RoughRenderer::roughRect(box, 77, 1, 2), RoughRenderer::roughRect(box, 77, 2, 2));
    EXPECT_NE(RoughRenderer::roughRect(box, 77, 1, 2), RoughRenderer::roughRect(box, 77, 1, 4));
}

TEST(RoughRenderer, MovingKeepsTheWobble)
{
    const RoughPath here = RoughRenderer::roughRect(QRectF(0, 0, 64, 32), 9, 1, 2);
    const RoughPath there = RoughRenderer::roughRect(QRectF(256, 512, 64, 32), 9, 1, 2);
    ASSERT_EQ(here.size(), there.size());
    // Steps through the moves only, which are the stroke starts. The tolerance is there because
    // adding the same offset to larger coordinates can round differently.
    for (int i = 0; i < here.size(); i += 2) {
        EXPECT_NEAR(there[i].to.x() - 256, here[i].to.x(), 1e-9);
        EXPECT_NEAR(there[i].to.y() - 512, here[i].to.y(), 1e-9);
    }
}

TEST(RoughRenderer, RoughnessZeroTracesTheExactOutline)
{
    const RoughPath line = RoughRenderer::roughLine({10, 20}, {30, 60}, 3, 0, 2);
    // Without wobble the control point is the exact midpoint, (20, 40) between (10, 20) and (30,
    // 60), and the two strokes lie on top of each other.
    const RoughPath expected{move(10, 20), quad(20, 40, 30, 60), move(10, 20), quad(20, 40, 30, 60)};
    EXPECT_EQ(line, expected);

    const RoughPath rect = RoughRenderer::roughRect(QRectF(0, 0, 10, 20), 3, 0, 2);
    const QList<QPointF> corners{{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    for (int i = 0; i < 16; i += 2) {
        // Strokes 0 to 3 go round the four sides and strokes 4 to 7 go round again. At i = 14, k
        // is 3, so the side runs from (0, 20) back to corner 0.
        const int k = (i / 2) % 4;
        EXPECT_EQ(rect[i].to, corners[k]);
        EXPECT_EQ(rect[i + 1].to, corners[(k + 1) % 4]);
    }
}

TEST(RoughRenderer, NegativeSizesAreTurnedAroundFirst)
{
    // A box at (100, 50) with size -100 by -50 covers the same area as one at (0, 0) with size 100
    // by 50. Both must give identical commands, so the box is straightened before any point is
    // displaced.
    EXPECT_EQ(RoughRenderer::roughRect(QRectF(100, 50, -100, -50), 4, 1, 2),
        RoughRenderer::roughRect(QRectF(0, 0, 100, 50), 4, 1, 2));
    EXPECT_EQ(RoughRenderer::roughEllipse(QRectF(100, 50, -100, -50), 4, 1, 2),
        RoughRenderer::roughEllipse(QRectF(0, 0, 100, 50), 4, 1, 2));
}

TEST(RoughRenderer, DegenerateRectangleStillHasEightStrokes)
{
    // Sides of no length are still drawn, so the command count does not depend on the size of the
    // box.
    const RoughPath flat = RoughRenderer::roughRect(QRectF(5, 5, 0, 40), 11, 1, 2);
    EXPECT_EQ(flat.size(), 16);
    const RoughPath dot = RoughRenderer::roughDiamond(QRectF(5, 5, 0, 0), 11, 1, 2);
    EXPECT_EQ(dot.size(), 16);
}

// The segment's index is added to the seed: 41 and 2 give 43. The largest seed plus 1 must come
// out as the smallest; a plain signed addition would be undefined behaviour there, so the sum has
// to be made in a way that wraps.
TEST(RoughRenderer, SegmentSeedsWrapAroundIn64Bits)
{
    const qint64 max = std::numeric_limits<qint64>::max();
    EXPECT_EQ(RoughRenderer::segmentSeed(max, 1), std::numeric_limits<qint64>::min());
    EXPECT_EQ(RoughRenderer::segmentSeed(-1, 1), 0);
    EXPECT_EQ(RoughRenderer::segmentSeed(41, 2), 43);
}

} // namespace
} // namespace korvel
