/*
 * Reads the system's wall clock in whole milliseconds and scales it, so 1500 ms becomes 1.5
 * seconds.
 */
#include "platform/Clock.h"

#include <QDateTime>

namespace korvel {

namespace {
class SystemClock final : public Clock {
public:
    double now() const override { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }
};
} // namespace

const Clock& Clock::system()
{
    static const SystemClock clock;
    return clock;
}

} // namespace korvel
