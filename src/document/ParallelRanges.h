#pragma once

#include <QtGlobal>
#include <algorithm>
#include <thread>
#include <vector>

namespace korvel {

// Calls `work(from, to)` over consecutive ranges that cover 0 ... count - 1,
// on a few threads of its own when each would get at least `perThread`
// items, else once on the calling thread. Threads of its own rather than a
// shared pool, so that a caller already on a pool thread cannot starve it.
// `work` must not throw and must touch only what its range owns.
template <class Work>
void forEachRangeInParallel(qsizetype count, qsizetype perThread, Work&& work)
{
    const qsizetype cores = qsizetype(std::max(1u, std::min(std::thread::hardware_concurrency(), 8u)));
    const qsizetype ranges = std::clamp(count / std::max<qsizetype>(perThread, 1), qsizetype(1), cores);
    if (ranges == 1) {
        work(qsizetype(0), count);
        return;
    }
    const auto bound = [&](qsizetype range) { return count * range / ranges; };
    std::vector<std::jthread> threads;
    threads.reserve(std::size_t(ranges - 1));
    for (qsizetype range = 1; range < ranges; ++range)
        threads.emplace_back([&work, from = bound(range), to = bound(range + 1)] { work(from, to); });
    work(qsizetype(0), bound(1));
}

} // namespace korvel
