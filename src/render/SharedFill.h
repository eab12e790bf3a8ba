#pragma once

#include "render/ElementShape.h"

#include <QLineF>
#include <QList>
#include <mutex>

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

    // The lines of `shape`, which must be the same shape at every call.
    const Lines& of(const ElementShape& shape)
    {
        std::call_once(m_made, [&] {
            m_lines.hachure = shape.hachureLines();
            m_lines.crossing = shape.crossHatchLines();
        });
        return m_lines;
    }

private:
    std::once_flag m_made;
    Lines m_lines;
};

} // namespace korvel
