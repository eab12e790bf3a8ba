#include "canvas/PaintedPixels.h"

#include "ImageDifference.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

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

// Copies of a big area, which the band threads share, and of small ones,
// one reaching beyond the source and the image: each lands as it would
// alone through Qt, and the pixels between them stay.
TEST(PaintedPixelsTest, ManyCopiesAtOnceLandAsQtCopiesThem)
{
    QImage source(700, 500, QImage::Format_ARGB32_Premultiplied);
    QImage target(640, 480, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgba(x % 256, y % 256, (x + y) % 256, 255));
    target.fill(qRgba(10, 200, 30, 255));
    const std::vector<PaintedPixels::Copy> copies = {
        {QRect(0, 0, 500, 300), QPoint(20, 10)},
        {QRect(600, 450, 200, 100), QPoint(0, 400)},
        {QRect(30, 40, 1, 90), QPoint(600, 300)},
        {QRect(5, 5, 0, 10), QPoint(0, 0)},
    };
    QImage expected = target;
    {
        QPainter painter(&expected);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Qt reads an empty source as the rest of the image; it copies
        // nothing.
        for (const PaintedPixels::Copy& c : copies)
            if (!c.source.isEmpty())
                painter.drawImage(c.to, source, c.source);
    }
    QImage copied = target;
    {
        QPainter painter(&copied);
        std::optional<PaintedPixels> pixels = PaintedPixels::of(painter, QRegion(copied.rect()), 1);
        ASSERT_TRUE(pixels);
        pixels->copy(source, copies);
    }
    EXPECT_EQ(test::largestChannelDifference(copied, expected), 0);
}

// Moves within one image in every direction, by more and fewer rows than
// a thread's share of a big area spans, onto an area with holes: every
// pixel that lands comes from where it stood before the move, every other
// pixel stays, and what landed is no longer left to paint.
TEST(PaintedPixelsTest, MovesPixelsWithinTheImageAsFromACopyTakenBefore)
{
    constexpr int kWidth = 1400;
    constexpr int kHeight = 1000;
    QImage before(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            before.setPixel(x, y, qRgba(x % 256, y % 256, (x / 256) * 16 + y / 256, 255));
    const QRegion area = QRegion(0, 0, kWidth, kHeight) - QRegion(300, 10, 400, 60) - QRegion(1000, 700, 250, 200)
        - QRegion(50, 400, 30, 30);
    for (const QPoint by : {QPoint(9, 4), QPoint(-8, -4), QPoint(13, 0), QPoint(-13, 0), QPoint(0, 7), QPoint(-3, 350),
             QPoint(40, -900), QPoint(0, 0)}) {
        QImage image = before;
        const QRegion landing = (area & area.translated(by)) - QRegion(600, 500, 100, 100);
        std::optional<PaintedPixels> pixels;
        {
            QPainter painter(&image);
            pixels = PaintedPixels::of(painter, area, 1);
            ASSERT_TRUE(pixels);
            pixels->move(landing, by);
        }
        QImage expected = before;
        {
            QPainter painter(&expected);
            painter.setClipRegion(landing);
            painter.drawImage(by, before);
        }
        const QString what = QStringLiteral("by %1, %2").arg(by.x()).arg(by.y());
        EXPECT_EQ(image, expected) << qPrintable(what);
        EXPECT_EQ(pixels->area(), area - landing) << qPrintable(what);
    }
}

} // namespace
} // namespace korvel
