#pragma once

#include <QtGlobal>

namespace korvel {

// The daily generation allowance that an AI reply reported.
struct AIUsage {
    qint64 remaining = 0;
    qint64 limit = 0;

    friend bool operator==(const AIUsage&, const AIUsage&) = default;
};

} // namespace korvel
