#pragma once

#include <QString>

namespace korvel {

// How far a moment lies from now, in the largest whole unit that fits, as the
// library cards show it ("5 min. ago", "in 2 days").
struct RelativeDate {
    enum class Unit { second, minute, hour, day, week, month, year };

    qint64 count = 0;
    Unit unit = Unit::second;
    bool inFuture = false;

    // `time` and `now` in seconds since 1970. Non-finite input reads as now.
    static RelativeDate between(double time, double now);
    QString text() const;
};

} // namespace korvel
