#pragma once

namespace korvel {

// A value before and after one change.
template <typename T>
struct Change {
    T old;
    T newValue;
};

} // namespace korvel
