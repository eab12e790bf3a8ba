#pragma once

namespace korvel {

// The time source of everything that stamps or measures time, injected so
// that tests can move time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1 January 1970 00:00 UTC, with the fraction.
    virtual double now() const = 0;

    // The process-wide wall clock.
    static const Clock& system();
};

} // namespace korvel
