#include "platform/BandScheduler.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace korvel {
namespace {

// Every call set aside is made once, whether the caller of a run makes it,
// the wait does, or the going does.
TEST(BandSchedulerAside, EachCallIsMadeOnce)
{
    struct Case {
        const char* name;
        bool runsBetween;
        bool waits;
    };
    for (const Case& c : {Case{"waited", false, true}, Case{"runs, then waited", true, true},
                          Case{"runs, then gone", true, false}, Case{"gone", false, false}}) {
        std::array<std::atomic<int>, 40> made{};
        {
            BandScheduler::Aside aside(int(made.size()), [&](int i) { ++made[size_t(i)]; });
            if (c.runsBetween)
                for (int round = 0; round < 20; ++round)
                    BandScheduler::run(BandScheduler::threadCount() * 2, [](int) {});
            if (c.waits) {
                aside.wait();
                aside.wait();
            }
        }
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(made[i].load(), 1) << c.name << ", call " << i;
    }
}

// A run's caller whose workers are still on its calls makes the calls set
// aside meanwhile. A worker's call here ends only once they are made, so a
// caller that merely waited would hold it up for good.
TEST(BandSchedulerAside, TheCallerOfARunMakesThemWhileItsWorkersFinish)
{
    if (BandScheduler::threadCount() < 2)
        GTEST_SKIP() << "no worker thread";
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> made{0};
    std::atomic<bool> madeElsewhere{false};
    BandScheduler::Aside aside(3, [&](int) {
        madeElsewhere = madeElsewhere || std::this_thread::get_id() != caller;
        ++made;
    });
    std::atomic<bool> workerStarted{false};
    // Both calls may go to workers, the caller taking none of its own.
    std::atomic<bool> workersSawThemMade{true};
    BandScheduler::run(2, [&](int) {
        if (std::this_thread::get_id() == caller) {
            while (!workerStarted)
                std::this_thread::yield();
            return;
        }
        workerStarted = true;
        // Bounded only so that a failure ends the test rather than hangs it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (made < 3 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        if (made != 3)
            workersSawThemMade = false;
    });
    EXPECT_TRUE(workerStarted);
    EXPECT_TRUE(workersSawThemMade);
    EXPECT_FALSE(madeElsewhere);
    aside.wait();
    EXPECT_EQ(made.load(), 3);
}

// Only the thread that set calls aside makes them in its waits: another
// thread's runs leave them alone, whatever those runs hold.
TEST(BandSchedulerAside, AnotherThreadsRunsLeaveThemAlone)
{
    std::atomic<int> made{0};
    BandScheduler::Aside aside(8, [&](int) { ++made; });
    std::thread other([] {
        for (int round = 0; round < 50; ++round)
            BandScheduler::run(BandScheduler::threadCount() * 2, [](int) { std::this_thread::yield(); });
    });
    other.join();
    EXPECT_EQ(made.load(), 0);
    aside.wait();
    EXPECT_EQ(made.load(), 8);
}

} // namespace
} // namespace korvel
