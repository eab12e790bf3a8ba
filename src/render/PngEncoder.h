#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace korvel {

// Encodes an image as a standard PNG (8 bits per channel, sRGB, RGB when
// every pixel is opaque, else RGBA with straight alpha). Rows are filtered
// and compressed in slices on the band scheduler's threads, each slice a
// piece of one deflate stream, so a large export costs a fraction of the
// single-threaded encoder's time.
class PngEncoder {
public:
    // Nothing for a null image or when compression fails.
    static std::optional<QByteArray> encode(const QImage& image);
};

} // namespace korvel
