#include "render/RegionIndex.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// A rectangle of every size and place over and around the region: answered
// as the region itself answers, whether it falls between the region's
// rectangles, touches one at a corner, or spans many cells.
struct Case {
    const char* name;
    QRegion region;
};

QRegion scattered()
{
    QRegion region;
    for (int i = 0; i < 300; ++i)
        region += QRect((i * 97) % 1900, (i * 53) % 1060, 20 + i % 60, 15 + (i * 7) % 70);
    return region;
}

QRegion stairs()
{
    QRegion region;
    for (int i = 0; i < 40; ++i)
        region += QRect(i * 30, i * 20, 31, 21);
    return region;
}

TEST(RegionIndex, AnswersAsTheRegionForEveryProbe)
{
    const Case cases[] = {
        {"empty", QRegion()},
        {"one rectangle", QRegion(100, 50, 300, 200)},
        {"two apart", QRegion(0, 0, 10, 10) + QRegion(1000, 900, 5, 5)},
        {"stairs touching at corners", stairs()},
        {"scattered over full HD", scattered()},
        {"one huge and many small", QRegion(-5000, -5000, 4000, 3000) + scattered()},
    };
    for (const Case& c : cases) {
        const RegionIndex index(c.region);
        int mismatches = 0;
        int inside = 0;
        for (int x = -40; x < 2000; x += 17)
            for (int y = -40; y < 1120; y += 13)
                for (const QSize size : {QSize(1, 1), QSize(9, 4), QSize(60, 45), QSize(700, 30)}) {
                    const QRect probe(QPoint(x, y), size);
                    const bool expected = c.region.intersects(probe);
                    inside += expected;
                    mismatches += index.intersects(probe) != expected;
                }
        EXPECT_EQ(mismatches, 0) << c.name;
        // The probes find the region wherever it has pixels in reach.
        EXPECT_EQ(inside > 0, c.region.intersects(QRect(-40, -40, 2800, 1200))) << c.name;
    }
}

TEST(RegionIndex, RectanglesThatOnlyBorderTheRegionMissIt)
{
    const RegionIndex index(QRegion(100, 100, 50, 50) + QRegion(300, 300, 50, 50));
    EXPECT_FALSE(index.intersects(QRect(150, 100, 10, 10)));
    EXPECT_FALSE(index.intersects(QRect(90, 90, 10, 10)));
    EXPECT_FALSE(index.intersects(QRect(200, 200, 50, 50)));
    EXPECT_TRUE(index.intersects(QRect(149, 149, 10, 10)));
    EXPECT_TRUE(index.intersects(QRect(0, 0, 1000, 1000)));
    EXPECT_FALSE(index.intersects(QRect()));
}

} // namespace
} // namespace korvel
