#pragma once

namespace korvel {

// The daily generation allowance that an AI reply reported.
struct AIUsage {
    int remaining = 0;
    int limit = 0;

    friend bool operator==(const AIUsage&, const AIUsage&) = default;
};

} // namespace korvel
