/*
 * Dashes a path in two passes: the subpaths' lengths first bound the number of dashes, then one
 * Walk follows each subpath, carrying the pattern round its corners.
 */
#include "render/DashSplitter.h"

#include <QList>
#include <QPolygonF>
#include <cmath>

namespace korvel {

namespace {

double lengthOf(const QPolygonF& line)
{
    double length = 0;
    for (int i = 1; i < line.size(); ++i)
        length += planeLength(line[i] - line[i - 1]);
    return length;
}

} // namespace

std::optional<QPainterPath> DashSplitter::split(const QPainterPath& path, double dash, double gap, qsizetype limit)
{
    const double period = dash + gap;
    if (!(dash > 0) || !(gap > 0) || !std::isfinite(period))
        return std::nullopt;
    const QList<QPolygonF> lines = path.toSubpathPolygons();
    double total = 0;
    // The 1 covers a last, partial period: length 25 with dash 6 and gap 4 counts 3.5 for its 3
    // dashes.
    for (const QPolygonF& line : lines)
        total += lengthOf(line) / period + 1;
    // Negated so that a NaN total is refused as well.
    if (!(total <= double(limit)))
        return std::nullopt;
    QPainterPath dashes;
    Walk walk(dash, gap);
    for (const QPolygonF& line : lines) {
        if (line.size() < 2)
            continue;
        // Goes with the moveTo below: a restarted walk is inside a dash, so its first output is a
        // lineTo.
        walk.restart();
        dashes.moveTo(line[0]);
        for (int i = 1; i < line.size(); ++i)
            walk.along(line[i - 1], line[i], &dashes);
    }
    return dashes;
}

DashSplitter::Walk::Walk(double dash, double gap)
    : dash(dash)
    , gap(gap)
    , remaining(dash)
{
}

void DashSplitter::Walk::restart()
{
    on = true;
    remaining = dash;
}

} // namespace korvel
