#pragma once

#include <functional>

namespace korvel {

// The one set of worker threads that draws bands, prepares shapes and reads
// big drawings, for the canvas and the exports alike. The caller always takes part and only
// ever waits for calls that a worker is already running, so a call from a
// worker (or from any other thread) can never wait on itself.
class BandScheduler {
public:
    // Runs body(0) ... body(count - 1), in no particular order, on the
    // workers and on the calling thread; returns when every call finished.
    static void run(int count, const std::function<void(int)>& body);
    // The threads that can draw at once, the caller included.
    static int threadCount();
};

} // namespace korvel
