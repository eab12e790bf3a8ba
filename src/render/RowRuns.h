#pragma once

#include <algorithm>
#include <array>

namespace korvel {

// The columns of one row of a coverage block that anything was laid in, as
// a few runs: an outline crosses most rows twice, and the bare stretch
// between its sides then costs nothing to colour or clear.
class RowRuns {
public:
    // Columns from `from` up to `to`, end excluded.
    struct Run {
        int from = 0;
        int to = 0;
    };
    static constexpr int kMostRuns = 4;
    struct Ordered {
        std::array<Run, kMostRuns> runs;
        int count = 0;
        const Run* begin() const { return runs.data(); }
        const Run* end() const { return runs.data() + count; }
    };

    bool isEmpty() const { return m_count == 0; }

    // Columns `first` to `last`, both included.
    void take(int first, int last)
    {
        const int to = last + 1;
        int nearest = 0;
        int nearestGap = 0;
        for (int i = 0; i < m_count; ++i) {
            Run& run = m_runs[size_t(i)];
            const int gap = std::max(first - run.to, run.from - to);
            // Runs a few columns apart are cheaper walked as one.
            if (gap <= kJoinedGap) {
                run.from = std::min(run.from, first);
                run.to = std::max(run.to, to);
                return;
            }
            if (i == 0 || gap < nearestGap) {
                nearest = i;
                nearestGap = gap;
            }
        }
        if (m_count < kMostRuns) {
            m_runs[size_t(m_count++)] = {first, to};
            return;
        }
        Run& run = m_runs[size_t(nearest)];
        run.from = std::min(run.from, first);
        run.to = std::max(run.to, to);
    }

    // The runs left to right, those that grew into each other joined.
    Ordered ordered() const
    {
        Ordered result;
        std::array<Run, kMostRuns> runs = m_runs;
        // An insertion sort: a sort's call costs more than the few runs.
        for (int i = 1; i < m_count; ++i)
            for (int j = i; j > 0 && runs[size_t(j)].from < runs[size_t(j - 1)].from; --j)
                std::swap(runs[size_t(j)], runs[size_t(j - 1)]);
        for (int i = 0; i < m_count; ++i) {
            if (result.count > 0 && runs[size_t(i)].from <= result.runs[size_t(result.count - 1)].to) {
                Run& last = result.runs[size_t(result.count - 1)];
                last.to = std::max(last.to, runs[size_t(i)].to);
            } else {
                result.runs[size_t(result.count++)] = runs[size_t(i)];
            }
        }
        return result;
    }

private:
    static constexpr int kJoinedGap = 8;
    std::array<Run, kMostRuns> m_runs;
    int m_count = 0;
};

} // namespace korvel
