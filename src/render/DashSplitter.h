#pragma once

#include <QPainterPath>
#include <optional>

namespace korvel {

// Cuts the subpaths of a path of straight pieces into its dashes, each
// subpath starting the pattern afresh, so that a dashed stroke can be drawn
// with a solid pen. Qt's own dashing restarts its pattern where a device's
// edge cuts a line, which would shift the dashes from one band of a banded
// drawing to the next.
class DashSplitter {
public:
    // Nothing when the pattern is empty or would give more than `limit`
    // dashes.
    static std::optional<QPainterPath> split(const QPainterPath& path, double dash, double gap, qsizetype limit);
};

} // namespace korvel
