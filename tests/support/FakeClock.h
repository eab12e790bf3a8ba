#pragma once

#include "platform/Clock.h"

namespace korvel::test {

// A clock that only moves when the test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double start = 1'700'000'000.0) : m_now(start) {}
    double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }
    void set(double seconds) { m_now = seconds; }

private:
    double m_now;
};

} // namespace korvel::test
