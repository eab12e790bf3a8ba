/*
 * Turns the difference between two times into a count and a unit, then into translated text. The
 * static function between walks a table from the longest unit down and falls back to seconds; text
 * puts the amount into a past or future phrase.
 */
#include "ui/RelativeDate.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>

namespace korvel {

namespace {

struct UnitLength {
    RelativeDate::Unit unit;
    double seconds;
};

// Longest first; a month and a year are their average lengths.
constexpr std::array<UnitLength, 6> kUnits{{
    {RelativeDate::Unit::year, 365.2425 * 86400},
    {RelativeDate::Unit::month, 365.2425 * 86400 / 12},
    {RelativeDate::Unit::week, 7 * 86400},
    {RelativeDate::Unit::day, 86400},
    {RelativeDate::Unit::hour, 3600},
    {RelativeDate::Unit::minute, 60},
}};

QString unitText(RelativeDate::Unit unit, qint64 count)
{
    const char* context = "RelativeDate";
    const char* pattern = "%1 sec.";
    switch (unit) {
    case RelativeDate::Unit::second:
        break;
    case RelativeDate::Unit::minute:
        pattern = "%1 min.";
        break;
    case RelativeDate::Unit::hour:
        pattern = "%1 hr.";
        break;
    case RelativeDate::Unit::day:
        // Only the day is written out in full and needs a singular; the other units are
        // abbreviations used for every count.
        pattern = count == 1 ? "%1 day" : "%1 days";
        break;
    case RelativeDate::Unit::week:
        pattern = "%1 wk.";
        break;
    case RelativeDate::Unit::month:
        pattern = "%1 mo.";
        break;
    case RelativeDate::Unit::year:
        pattern = "%1 yr.";
        break;
    }
    return QCoreApplication::translate(context, pattern).arg(count);
}

} // namespace

RelativeDate RelativeDate::between(double time, double now)
{
    const double offset = time - now;
    // This catches NaN and infinities before the integer conversion; the default result reads "0
    // sec. ago".
    if (!std::isfinite(offset))
        return {};
    const double distance = std::abs(offset);
    RelativeDate result;
    // Equal times count as past.
    result.inFuture = offset > 0;
    for (const UnitLength& length : kUnits) {
        // The first match is the largest unit that fits, so the table order matters. 13 days is
        // less than a month but at least a week, and 13 / 7 rounds down to 1 week.
        if (distance >= length.seconds) {
            result.unit = length.unit;
            // A year count beyond any calendar still fits the integer.
            result.count = qint64(std::min(std::floor(distance / length.seconds), 1e15));
            return result;
        }
    }
    // No unit matched, so the distance is under 60 and 59.9 gives 59.
    result.count = qint64(std::floor(distance));
    return result;
}

QString RelativeDate::text() const
{
    const QString amount = unitText(unit, count);
    return inFuture ? QCoreApplication::translate("RelativeDate", "in %1").arg(amount)
                    : QCoreApplication::translate("RelativeDate", "%1 ago").arg(amount);
}

} // namespace korvel
