/*
 * Steps a wrapping 64-bit state and scales it to doubles; an offset uses up one step.
 */
#include "render/SeededGenerator.h"

namespace korvel {

SeededGenerator::SeededGenerator(qint64 seed)
    : m_state(seed == 0 ? quint64(12345) : static_cast<quint64>(seed))
{
}

double SeededGenerator::next()
{
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits peak at exactly the divisor, giving 1.
    return static_cast<double>(m_state >> 11) / 9007199254740991.0;
}

double SeededGenerator::offset(double amplitude)
{
    double d = next() - 0.5;
    d = d * 2;
    d = d * amplitude;
    return d;
}

} // namespace korvel
