#include "canvas/PaintedPixels.h"

#include "ImageDifference.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace korvel {
namespace {

// Premultiplied pixels of every alpha, clear and opaque included, laid over
// translucent ones in runs of every length up to a few times the pixels
// taken at once, come out exactly as Qt draws them source over; copies
// come out as the pixels copied.
TEST(PaintedPixelsTest, LaysOverAndCopiesExactlyAsQtDraws)
{
    constexpr int kWidth = 120;
    constexpr int kHeight = 90;
    QImage source(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            source.setPixel(x, y, qPremultiply(qRgba((x * 5) % 256, (y * 3) % 256, (x ^ y) % 256, (x * 13 + y * 29) % 256)));
            target.setPixel(x, y, qPremultiply(qRgba((x * 7) % 256, (y * 5) % 256, (x + y) % 256, (x * 3 + y * 11) % 256)));
        }
    QImage expected = target;
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, source);
    }
    const QRegion all(0, 0, kWidth, kHeight);
    QImage laid = target;
    QImage copied = target;
    {
        QPainter painter(&laid);
        std::optional<PaintedPixels> pixels = PaintedPixels::of(painter, all, 1);
        ASSERT_TRUE(pixels);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0, length = 1; x < kWidth; x += length, length = length % 11 + 1) {
                const QRect run(x, y, std::min(length, kWidth - x), 1);
                pixels->layOver(source, run, run.topLeft());
            }
    }
    {
        QPainter painter(&copied);
        std::optional<PaintedPixels> pixels = PaintedPixels::of(painter, all, 1);
        ASSERT_TRUE(pixels);
        // Moved by a pixel: what falls outside the source is left out.
        pixels->copy(source, source.rect(), {1, 1});
    }
    EXPECT_EQ(test::largestChannelDifference(laid, expected), 0);
    EXPECT_EQ(copied.copy(1, 1, kWidth - 1, kHeight - 1), source.copy(0, 0, kWidth - 1, kHeight - 1));
    EXPECT_EQ(copied.copy(0, 0, kWidth, 1), target.copy(0, 0, kWidth, 1));
}

} // namespace
} // namespace korvel
