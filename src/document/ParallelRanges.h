#pragma once

#include <QtGlobal>
#include <algorithm>
#include <thread>
#include <vector>

namespace korvel {

// How many consecutive ranges `count` items are worth splitting into when
// each thread should get at least `perThread` of them: one, when they are
// too few to pay for a thread.
inline qsizetype parallelRangeCount(qsizetype count, qsizetype perThread)
{
    const qsizetype cores = qsizetype(std::max(1u, std::min(std::thread::hardware_concurrency(), 8u)));
    return std::clamp(count / std::max<qsizetype>(perThread, 1), qsizetype(1), cores);
}

// Calls `work(range, from, to)` for each of `ranges` consecutive ranges that
// together cover 0 ... count - 1, the first on the calling thread and the
// others on threads of its own rather than a shared pool, so that a caller
// already on a pool thread cannot starve it. `work` must not throw and must
// touch only what its range owns.
template <class Work>
void runRangesInParallel(qsizetype count, qsizetype ranges, Work&& work)
{
    const auto bound = [&](qsizetype range) { return count * range / ranges; };
    std::vector<std::jthread> threads;
    threads.reserve(std::size_t(std::max<qsizetype>(ranges - 1, 0)));
    for (qsizetype range = 1; range < ranges; ++range)
        threads.emplace_back([&work, range, from = bound(range), to = bound(range + 1)] { work(range, from, to); });
    if (ranges > 0)
        work(qsizetype(0), qsizetype(0), bound(1));
}

} // namespace korvel
