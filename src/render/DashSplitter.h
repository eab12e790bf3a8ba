#pragma once

#include "render/PlaneDistance.h"

#include <QPainterPath>
#include <QPointF>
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

    // Where the pattern stands along a subpath, so that a part of it can be
    // dashed alone and come out as it would in the whole.
    struct Walk {
        double dash = 0;
        double gap = 0;
        bool on = true;
        double remaining = 0;

        Walk(double dash, double gap);
        // Back to the pattern's start, as at a subpath's first point.
        void restart();
        // Goes from `a` to `b`, adding the dashes to `out` (anything with
        // moveTo and lineTo, as a painter path) when there is one (a dash
        // going on from before `a` needs `out` to have reached `a`).
        template <class Out>
        void along(QPointF a, QPointF b, Out* out);
    };
};

template <class Out>
void DashSplitter::Walk::along(QPointF a, QPointF b, Out* out)
{
    const double length = planeLength(b - a);
    double position = 0;
    while (length - position > remaining) {
        position += remaining;
        if (out) {
            const QPointF p = a + (b - a) * (position / length);
            if (on)
                out->lineTo(p);
            else
                out->moveTo(p);
        }
        on = !on;
        remaining = on ? dash : gap;
    }
    remaining -= length - position;
    if (on && out)
        out->lineTo(b);
}

} // namespace korvel
