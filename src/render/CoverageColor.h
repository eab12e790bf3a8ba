#pragma once

#include <QColor>
#include <QRgb>
#include <algorithm>
#include <array>

namespace korvel {

// The premultiplied pixel of a colour at each of the 256 steps of pixel
// coverage, looked up rather than multiplied out for every pixel.
class CoverageColor {
public:
    // From the colour's whole premultiplied pixel, each step then scaled
    // by `constantAlpha` as Qt scales a source by a painter's opacity.
    explicit CoverageColor(QRgb full, int constantAlpha = 255)
    {
        const auto times = [](int channel, int alpha) { return (channel * alpha + 127) / 255; };
        const auto opaque = [constantAlpha](int channel) {
            const int t = channel * constantAlpha;
            return (t + (t >> 8) + 128) >> 8;
        };
        for (int alpha = 0; alpha < 256; ++alpha)
            m_pixels[size_t(alpha)] = qRgba(opaque(times(qRed(full), alpha)), opaque(times(qGreen(full), alpha)),
                opaque(times(qBlue(full), alpha)), opaque(times(qAlpha(full), alpha)));
    }

    // The table of `color` at a painter's `opacity` as this thread made it
    // last: a drawing repeats a few colours and opacities, and making a
    // table costs more than a small element's pixels.
    // The table stays valid until this thread asks for another.
    static const CoverageColor& of(const QColor& color, double opacity = 1)
    {
        struct Kept {
            QRgb full = 0;
            int constantAlpha = 255;
            CoverageColor table{QRgb(0)};
        };
        thread_local std::array<Kept, 16> kept;
        thread_local size_t next = 0;
        const QRgb full = color.rgba64().premultiplied().toArgb32();
        // A painter's opacity in 256ths, as Qt keeps it, then in 255ths.
        const int steps = qRound(std::clamp(opacity, 0.0, 1.0) * 256);
        const int constantAlpha = steps == 256 ? 255 : steps * 255 >> 8;
        for (const Kept& k : kept)
            if (k.full == full && k.constantAlpha == constantAlpha)
                return k.table;
        Kept& made = kept[next];
        next = (next + 1) % kept.size();
        made.full = full;
        made.constantAlpha = constantAlpha;
        made.table = CoverageColor(full, constantAlpha);
        return made.table;
    }

    // The pixel at `coverage` (0 to 1, more counting as 1).
    QRgb at(float coverage) const { return atStep(int((coverage < 1.f ? coverage : 1.f) * 255 + 0.5f)); }
    // The pixel at `step` 255ths of coverage (0 to 255).
    QRgb atStep(int step) const { return m_pixels[size_t(step)]; }

private:
    std::array<QRgb, 256> m_pixels;
};

} // namespace korvel
