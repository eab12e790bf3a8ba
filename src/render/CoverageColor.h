#pragma once

#include <QColor>
#include <QRgb>
#include <array>

namespace korvel {

// The premultiplied pixel of a colour at each of the 256 steps of pixel
// coverage, looked up rather than multiplied out for every pixel.
class CoverageColor {
public:
    explicit CoverageColor(const QColor& color)
    {
        const QRgb full = color.rgba64().premultiplied().toArgb32();
        const auto times = [](int channel, int alpha) { return (channel * alpha + 127) / 255; };
        for (int alpha = 0; alpha < 256; ++alpha)
            m_pixels[size_t(alpha)] = qRgba(times(qRed(full), alpha), times(qGreen(full), alpha),
                times(qBlue(full), alpha), times(qAlpha(full), alpha));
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
