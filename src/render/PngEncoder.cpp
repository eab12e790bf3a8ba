#include "render/PngEncoder.h"

#include "platform/BandScheduler.h"

#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <vector>
#include <zlib.h>

namespace korvel {

namespace {

// Rows per slice: enough for deflate's window to pay off, few enough to
// spread a frame over every thread.
constexpr int kSliceRows = 64;
// The fastest zlib level: a third quicker than the default on big drawings,
// for files a tenth larger.
constexpr int kLevel = 1;

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    uchar length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(reinterpret_cast<const char*>(length), 4);
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + start), uInt(png.size() - start));
    uchar crcBytes[4];
    qToBigEndian(quint32(crc), crcBytes);
    png.append(reinterpret_cast<const char*>(crcBytes), 4);
}

bool opaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

// One row as PNG bytes after its filter-type byte, with the "Sub" filter:
// each byte less the same channel of the pixel to its left.
void filterRow(const QRgb* pixels, int width, int channels, uchar* out)
{
    *out++ = 1;
    uchar left[4] = {0, 0, 0, 0};
    for (int x = 0; x < width; ++x) {
        const QRgb p = qUnpremultiply(pixels[x]);
        const uchar straight[4] = {uchar(qRed(p)), uchar(qGreen(p)), uchar(qBlue(p)), uchar(qAlpha(p))};
        for (int c = 0; c < channels; ++c) {
            *out++ = uchar(straight[c] - left[c]);
            left[c] = straight[c];
        }
    }
}

// One slice of rows compressed as a raw deflate piece: every slice but the
// last ends on a byte boundary without closing the stream.
struct Slice {
    QByteArray compressed;
    uLong adler = 1;
    uLong length = 0;
    bool ok = false;
};

Slice compressSlice(const QImage& image, int channels, int top, int bottom, bool last)
{
    Slice slice;
    const int rowBytes = 1 + image.width() * channels;
    std::vector<uchar> raw(size_t(rowBytes) * size_t(bottom - top));
    for (int y = top; y < bottom; ++y)
        filterRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width(), channels,
            raw.data() + size_t(y - top) * size_t(rowBytes));
    slice.length = uLong(raw.size());
    slice.adler = adler32(1, raw.data(), uInt(raw.size()));

    z_stream stream{};
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return slice;
    slice.compressed.resize(qsizetype(deflateBound(&stream, uLong(raw.size())) + 16));
    stream.next_in = raw.data();
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(slice.compressed.data());
    stream.avail_out = uInt(slice.compressed.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    slice.ok = (last ? result == Z_STREAM_END : result == Z_OK) && stream.avail_in == 0;
    slice.compressed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return slice;
}

} // namespace

std::optional<QByteArray> PngEncoder::encode(const QImage& source)
{
    if (source.isNull())
        return std::nullopt;
    const QImage image = source.format() == QImage::Format_ARGB32_Premultiplied
        ? source
        : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Compressed sizes are 32-bit in zlib's interface: a slice stays far below.
    const int channels = opaque(image) ? 3 : 4;
    const int slices = (image.height() + kSliceRows - 1) / kSliceRows;
    std::vector<Slice> pieces;
    pieces.resize(size_t(slices));
    BandScheduler::run(slices, [&](int s) {
        const int top = s * kSliceRows;
        pieces[size_t(s)] = compressSlice(image, channels, top, std::min(image.height(), top + kSliceRows), s == slices - 1);
    });

    QByteArray stream;
    // zlib header: deflate with a 32 KB window, fastest level, no dictionary.
    stream.append(char(0x78));
    stream.append(char(0x01));
    uLong adler = 1;
    for (const Slice& piece : pieces) {
        if (!piece.ok)
            return std::nullopt;
        stream.append(piece.compressed);
        adler = adler32_combine(adler, piece.adler, z_off_t(piece.length));
    }
    uchar adlerBytes[4];
    qToBigEndian(quint32(adler), adlerBytes);
    stream.append(reinterpret_cast<const char*>(adlerBytes), 4);

    QByteArray header(13, Qt::Uninitialized);
    qToBigEndian(quint32(image.width()), header.data());
    qToBigEndian(quint32(image.height()), header.data() + 4);
    header[8] = 8;                          // bits per channel
    header[9] = char(channels == 3 ? 2 : 6); // RGB or RGBA
    header[10] = 0;                         // deflate
    header[11] = 0;                         // adaptive filtering
    header[12] = 0;                         // no interlace

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "sRGB", QByteArray(1, 0)); // perceptual
    appendChunk(png, "IDAT", stream);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace korvel
