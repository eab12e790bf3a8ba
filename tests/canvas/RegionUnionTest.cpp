/*
 * Builds one region from a list of rectangles in two ways, with RegionUnion::of and by adding each
 * rectangle to a QRegion in turn, and expects the same result. The cases go from no rectangles
 * through small hand-made layouts to lists of up to about a thousand. The random lists come from
 * fixed seeds, and both ways get the same list, so no expected value is written down.
 */
#include "canvas/RegionUnion.h"

#include <gtest/gtest.h>

#include <random>

namespace korvel {
namespace {

// The reference result. An empty rectangle adds nothing to a QRegion, so a list of empty ones ends
// as an empty region, as does an empty list.
QRegion addedOneByOne(const std::vector<QRect>& rects)
{
    QRegion region;
    for (const QRect& r : rects)
        region += r;
    return region;
}

std::vector<QRect> randomRects(unsigned seed, int count, int spread, int largest)
{
    std::mt19937 random(seed);
    // Corners may lie left of or above the origin: a spread of 600 gives places from -150 to 600.
    std::uniform_int_distribution<int> place(-spread / 4, spread);
    // Sizes start at 0, so empty rectangles can turn up among the others.
    std::uniform_int_distribution<int> size(0, largest);
    std::vector<QRect> rects;
    for (int i = 0; i < count; ++i)
        rects.emplace_back(place(random), place(random), size(random), size(random));
    return rects;
}

std::vector<QRect> withRects(std::vector<QRect> rects, const std::vector<QRect>& more)
{
    // The extra rectangles go last, so a large one arrives after the small ones it covers.
    rects.insert(rects.end(), more.begin(), more.end());
    return rects;
}

// Rectangles in a strip `width` wide and `height` tall, as a rubber band
// over the left of a drawing selects them.
std::vector<QRect> stripRects(unsigned seed, int count, int width, int height, int largest)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(0, width);
    std::uniform_int_distribution<int> y(0, height);
    // No rectangle is empty here. Just the corner is held to the strip: with a width of 200 and
    // sizes up to 60, a rectangle may reach to 260.
    std::uniform_int_distribution<int> size(1, largest);
    std::vector<QRect> rects;
    for (int i = 0; i < count; ++i)
        rects.emplace_back(x(random), y(random), size(random), size(random));
    return rects;
}

// The same region, rectangle for rectangle, as QRegion's own union: the
// bands, the columns that touch or overlap within a band, and the bands of
// equal columns that stack are joined as a region joins them.
TEST(RegionUnion, MatchesTheRegionAddedOneByOne)
{
    struct Case {
        const char* name;
        std::vector<QRect> rects;
    };
    // QRect takes x, y, width and height, so QRect(0, 0, 10, 10) fills columns and rows 0 to 9. A
    // neighbour starting at 10 joins it into one rectangle, while one starting at row 11 leaves
    // row 10 free and stays apart. The cross splits into three bands: rows 0 to 39, 40 to 59 and
    // 60 to 99.
    const Case cases[] = {
        {"none", {}},
        {"only empty ones", {QRect(5, 5, 0, 10), QRect(1, 1, 10, -3)}},
        {"one", {QRect(3, 4, 5, 6)}},
        {"the same twice", {QRect(3, 4, 5, 6), QRect(3, 4, 5, 6)}},
        {"one inside another", {QRect(0, 0, 100, 100), QRect(10, 10, 5, 5)}},
        {"touching side by side", {QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)}},
        {"touching one above the other", {QRect(0, 0, 10, 10), QRect(0, 10, 10, 10)}},
        {"touching at a corner", {QRect(0, 0, 10, 10), QRect(10, 10, 10, 10)}},
        {"a gap of one row", {QRect(0, 0, 10, 10), QRect(0, 11, 10, 10)}},
        {"a cross", {QRect(40, 0, 20, 100), QRect(0, 40, 100, 20)}},
        {"negative coordinates", {QRect(-50, -40, 30, 30), QRect(-30, -20, 60, 10)}},
        {"many overlapping", randomRects(1, 400, 600, 120)},
        {"many small and apart", randomRects(2, 300, 4000, 12)},
        {"a thousand over full HD", randomRects(3, 1000, 1900, 80)},
        {"a thousand under one that covers them", withRects(randomRects(4, 1000, 1900, 40), {QRect(-600, -600, 3000, 3000)})},
        {"a thousand beside a tall column", withRects(randomRects(5, 1000, 1900, 40), {QRect(-700, -500, 100, 3000)})},
        {"a thousand in a narrow strip", stripRects(6, 1000, 200, 1080, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRegion expected = addedOneByOne(c.rects);
        const QRegion got = RegionUnion::of(c.rects);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(got.rectCount(), expected.rectCount());
        EXPECT_EQ(got.boundingRect(), expected.boundingRect());
    }
}

} // namespace
} // namespace korvel
