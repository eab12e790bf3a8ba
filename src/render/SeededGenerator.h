#pragma once

#include <QtGlobal>

namespace korvel {

// The small linear congruential generator behind the hand-drawn wobble. Its
// sequence is part of how a drawing looks, so it must never change: same
// seed, same values, on every machine.
class SeededGenerator {
public:
    // The seed's two's-complement bits become the state; 0 stands for 12345.
    explicit SeededGenerator(qint64 seed);

    // The next value in [0, 1], both ends included.
    double next();
    // A displacement in [-amplitude, amplitude].
    double offset(double amplitude);

private:
    quint64 m_state;
};

} // namespace korvel
