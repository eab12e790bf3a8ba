#pragma once

#include "platform/Clock.h"

namespace korvel::bench {

// Every reading is a second after the last, so no two history captures merge.
class SteppingClock final : public Clock {
public:
    double now() const override { return m_now += 1.0; }

private:
    mutable double m_now = 0;
};

} // namespace korvel::bench
