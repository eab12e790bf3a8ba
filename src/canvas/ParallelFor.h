#pragma once

#include <functional>

namespace korvel {

// Runs body(0) ... body(count - 1) on the idle threads of the global pool
// and on the calling thread, which takes part and returns when every call
// has finished. Calls run in no particular order.
void parallelFor(int count, const std::function<void(int)>& body);

} // namespace korvel
