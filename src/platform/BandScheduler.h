#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>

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
    // Calls one(0) ... one(count - 1) as run() does, `chunk` of them in a
    // row to a call, so few calls stay on the calling thread; each must
    // touch only what belongs to its own number.
    template <typename One>
    static void forEach(size_t count, size_t chunk, const One& one)
    {
        const int chunks = int((count + chunk - 1) / chunk);
        run(chunks, [&](int c) {
            const size_t end = std::min(count, size_t(c + 1) * chunk);
            for (size_t k = size_t(c) * chunk; k < end; ++k)
                one(k);
        });
    }
    // Calls a thread sets aside for itself to make when it calls run() and
    // waits for the workers to finish their calls, time it would otherwise
    // spend idle. They wake no thread, so work that the thread's next runs
    // absorb costs it nothing; each must be short, as the run's caller is
    // held up by the one it takes. They are waited for at the latest when
    // they go.
    class Aside {
    public:
        // Sets aside call(0) ... call(count - 1).
        Aside(int count, std::function<void(int)> call);
        ~Aside();
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;
        // Returns once every call has run; those not taken yet run here.
        void wait();

    private:
        struct State;
        std::unique_ptr<State> m_state;
    };
    // The threads that can draw at once, the caller included.
    static int threadCount();
};

} // namespace korvel
