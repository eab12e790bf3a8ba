#pragma once

#include "render/ElementShape.h"

#include <QLineF>
#include <QList>
#include <atomic>

namespace korvel {

// A kept fill pattern's lines for one element of a paint, made by the first
// of the bands drawing it that needs them and read by the others: an
// element a band's edge cuts would otherwise cut its pattern to its outline
// once for every band it reaches. The lines depend on the shape alone, so
// each band draws them as it would have made them itself.
class SharedFill {
public:
    struct Lines {
        QList<QLineF> hachure;
        // Empty unless the pattern is cross-hatched.
        QList<QLineF> crossing;
    };

    // The lines of `shape`, which must be the same shape at every call; none
    // while another band is still making them: the caller makes its own
    // rather than wait on a thread the system may have put aside.
    const Lines* of(const ElementShape& shape)
    {
        State state = m_state.load(std::memory_order_acquire);
        if (state == State::ready)
            return &m_lines;
        if (state != State::empty || !m_state.compare_exchange_strong(state, State::making, std::memory_order_acquire))
            return nullptr;
        m_lines.hachure = shape.hachureLines();
        m_lines.crossing = shape.crossHatchLines();
        m_state.store(State::ready, std::memory_order_release);
        return &m_lines;
    }

private:
    enum class State { empty, making, ready };
    std::atomic<State> m_state{State::empty};
    Lines m_lines;
};

} // namespace korvel
