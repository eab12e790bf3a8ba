#pragma once

#include <QColor>
#include <QRgb>
#include <array>

namespace korvel {

// The premultiplied pixel of a colour at each of the 256 steps of pixel
// coverage, looked up rather than multiplied out for every pixel.
class CoverageColor {
public:
    // From the colour's whole premultiplied pixel.
    explicit CoverageColor(QRgb full)
    {
        const auto times = [](int channel, int alpha) { return (channel * alpha + 127) / 255; };
        for (int alpha = 0; alpha < 256; ++alpha)
            m_pixels[size_t(alpha)] = qRgba(times(qRed(full), alpha), times(qGreen(full), alpha),
                times(qBlue(full), alpha), times(qAlpha(full), alpha));
    }

    // The table of `color` as this thread made it last: a drawing repeats a
    // few colours, and making a table costs more than a small element's
    // pixels.
    static const CoverageColor& of(const QColor& color)
    {
        struct Kept {
            QRgb full = 0;
            CoverageColor table{QRgb(0)};
        };
        thread_local std::array<Kept, 4> kept;
        thread_local size_t next = 0;
        const QRgb full = color.rgba64().premultiplied().toArgb32();
        for (const Kept& k : kept)
            if (k.full == full)
                return k.table;
        Kept& made = kept[next];
        next = (next + 1) % kept.size();
        made.full = full;
        made.table = CoverageColor(full);
        return made.table;
    }

    // The pixel at `coverage` (0 to 1, more counting as 1).
    QRgb at(float coverage) const
    {
        return m_pixels[size_t(int((coverage < 1.f ? coverage : 1.f) * 255 + 0.5f))];
    }

private:
    std::array<QRgb, 256> m_pixels;
};

} // namespace korvel
