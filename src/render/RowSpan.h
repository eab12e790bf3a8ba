#pragma once

#include <algorithm>
#include <climits>

namespace korvel {

// The columns of one row of a coverage block that anything was laid in:
// the rest of the row is bare and costs nothing to colour or clear.
struct RowSpan {
    int from = INT_MAX;
    // One past the last column touched.
    int to = INT_MIN;

    bool isEmpty() const { return to <= from; }
    void take(int first, int last)
    {
        from = std::min(from, first);
        to = std::max(to, last + 1);
    }
};

} // namespace korvel
