#pragma once

#include <QList>
#include <QPointF>

namespace korvel {

// One element of a hand-drawn outline: a move to `to`, or a quadratic curve
// to `to` through `control`. Kept as data (a painter path would store the
// quadratic as a cubic) so that outlines can be compared exactly.
struct RoughCommand {
    enum class Kind { move, quad };
    Kind kind = Kind::move;
    QPointF control;
    QPointF to;
    friend bool operator==(const RoughCommand&, const RoughCommand&) = default;
};

using RoughPath = QList<RoughCommand>;

} // namespace korvel
