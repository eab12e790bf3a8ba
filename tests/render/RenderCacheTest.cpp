/*
 * Checks which fields of an element decide whether RenderCache hands back a shape it already made,
 * and how far the cache may grow. Shapes are compared by address: equal pointers mean one shared
 * shape, different pointers a new one. Each test holds on to the earlier pointer while it
 * compares, so a new shape cannot turn up at the old address and pass for the old one. The last
 * two tests fill a small cache with more shapes than it can keep, first on one thread and then on
 * eight.
 */
#include "render/RenderCache.h"

#include "TestElements.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace korvel {
namespace {

using test::element;
using test::linear;

// Colours, opacity, angle, id, versions, lock and any finite position stay out of the lookup, so
// recolouring or dragging an element reuses its shape. If one of them joined the key, the second
// lookup would add an entry and the size would be 2.
TEST(RenderCache, SameInputsShareOneShape)
{
    RenderCache cache;
    KorvelElement e = element(ElementType::rectangle, 0, 0, 100, 50);
    const auto first = cache.shape(e);
    KorvelElement copy = e;
    copy.id = "another";
    copy.version = 99;
    copy.versionNonce = 5;
    copy.strokeColor = "#ff0000";
    copy.backgroundColor = "#00ff00";
    copy.opacity = 0.2;
    copy.angle = 1;
    copy.locked = true;
    copy.x = 301.25;
    copy.y = -17;
    EXPECT_EQ(cache.shape(copy).get(), first.get());
    EXPECT_EQ(cache.size(), 1);
}

TEST(RenderCache, EveryShapeInputMakesANewShape)
{
    KorvelElement base = linear(ElementType::line, 0, 0, {{0, 0}, {10, 10}});
    base.width = 10;
    base.height = 10;
    base.freeDrawData = FreeDrawData{{{0, 0}, {5, 5}}, {}, false};
    base.textData = TextElementData{20, FontFamily::normal, TextAlign::left, "a"};
    // Finite moves share a shape, but a position or angle that is infinite or not a number must
    // not share one with a finite element. The sign of a size counts too: height goes from 10 to
    // -10.
    const QList<std::pair<const char*, std::function<void(KorvelElement&)>>> edits{
        {"type", [](KorvelElement& e) { e.type = ElementType::arrow; }},
        {"x placed nowhere", [](KorvelElement& e) { e.x = qInf(); }},
        {"y placed nowhere", [](KorvelElement& e) { e.y = qQNaN(); }},
        {"angle not a number", [](KorvelElement& e) { e.angle = qQNaN(); }},
        {"width", [](KorvelElement& e) { e.width = 11; }},
        {"height", [](KorvelElement& e) { e.height = -10; }},
        {"seed", [](KorvelElement& e) { e.seed = 8; }},
        {"roughness", [](KorvelElement& e) { e.roughness = 2; }},
        {"stroke width", [](KorvelElement& e) { e.strokeWidth = 3; }},
        {"stroke style", [](KorvelElement& e) { e.strokeStyle = StrokeStyle::dashed; }},
        {"fill style", [](KorvelElement& e) { e.fillStyle = FillStyle::dots; }},
        {"a point", [](KorvelElement& e) { e.linearData->points[1].x = 11; }},
        {"a point added", [](KorvelElement& e) { e.linearData->points.append({20, 0}); }},
        {"no points", [](KorvelElement& e) { e.linearData.reset(); }},
    };
    for (const auto& [what, edit] : edits) {
        // A fresh cache for each edit means the only shape the changed element could wrongly match
        // is that of the unedited base.
        RenderCache cache;
        const auto before = cache.shape(base);
        KorvelElement changed = base;
        edit(changed);
        EXPECT_NE(cache.shape(changed).get(), before.get()) << what;
    }

    KorvelElement words = test::text(0, 0, "a", 20);
    const QList<std::pair<const char*, std::function<void(KorvelElement&)>>> textEdits{
        {"text", [](KorvelElement& e) { e.textData->text = "b"; }},
        {"font size", [](KorvelElement& e) { e.textData->fontSize = 21; }},
        {"font family", [](KorvelElement& e) { e.textData->fontFamily = FontFamily::serif; }},
        {"alignment", [](KorvelElement& e) { e.textData->textAlign = TextAlign::right; }},
    };
    for (const auto& [what, edit] : textEdits) {
        RenderCache cache;
        const auto before = cache.shape(words);
        KorvelElement changed = words;
        edit(changed);
        EXPECT_NE(cache.shape(changed).get(), before.get()) << what;
    }
}

TEST(RenderCache, ClearDropsEverything)
{
    RenderCache cache;
    const KorvelElement e = element(ElementType::ellipse, 0, 0, 10, 10);
    const auto first = cache.shape(e);
    cache.clear();
    EXPECT_EQ(cache.size(), 0);
    // The cleared shape is still alive through the held pointer, so a different address proves
    // that the cache built a new one.
    EXPECT_NE(cache.shape(e).get(), first.get());
}

TEST(RenderCache, StaysWithinItsBoundAndKeepsRecentShapes)
{
    RenderCache cache(5000);
    KorvelElement recent = element(ElementType::rectangle, -1, -1, 7, 7);
    // Widths 10 to 2009 make 2000 different shapes, and the repeated one makes 2001. That is well
    // under 5000, so a final size below 2000 shows that the bound weighs shapes by more than their
    // number.
    for (int i = 0; i < 2000; ++i) {
        cache.shape(element(ElementType::rectangle, 0, 0, 10 + i, 10));
        cache.shape(recent);
        EXPECT_LE(cache.size(), 5000);
    }
    const auto kept = cache.shape(recent);
    EXPECT_EQ(cache.shape(recent).get(), kept.get());
    // Eviction must make room without emptying the cache: more than 20 shapes remain at the end.
    EXPECT_GT(cache.size(), 20);
    EXPECT_LT(cache.size(), 2000);
}

// Threads that look up and make shapes at once, some the same and many
// their own, while the bound makes the cache evict: equal inputs still give
// one shape each time they are kept, and the bound holds once they finish.
TEST(RenderCache, ThreadsShareItWhileItEvicts)
{
    RenderCache cache(5000);
    const KorvelElement common = element(ElementType::rectangle, -1, -1, 7, 7);
    const auto kept = cache.shape(common);
    std::vector<std::thread> threads;
    // Each thread counts in its own slot of a vector that is never resized, so the counters need
    // no lock.
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // Each thread has its own height, 10 to 17, so together they ask for 8 * 300 =
                // 2400 different ellipses beside the common rectangle.
                cache.shape(element(ElementType::ellipse, 0, 0, 10 + i, 10 + t));
                // Costs are compared, not addresses, because the common shape may be evicted and
                // built again between two lookups.
                if (cache.shape(common)->cost() != kept->cost())
                    ++mismatches[size_t(t)];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
    EXPECT_LT(cache.size(), 8 * 300);
    // Looked up afresh for the same reason: the shape made before the threads started may no
    // longer be the one in the cache.
    const auto now = cache.shape(common);
    EXPECT_EQ(cache.shape(common).get(), now.get());
}

} // namespace
} // namespace korvel
