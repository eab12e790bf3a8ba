#include "canvas/PaintedPixels.h"

#include "ImageDifference.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace korvel {
namespace {

// An image of `size` whose pixel at (x, y) is `pixel(x, y)`.
template <typename Pixel>
QImage patterned(QSize size, Pixel pixel)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, pixel(x, y));
    return image;
}

// Opaque pixels that tell where they stood.
QRgb placeColour(int x, int y)
{
    return qRgba(x % 256, y % 256, (x / 256) * 16 + y / 256, 255);
}

// Premultiplied pixels of every alpha, clear and opaque included, laid over
// translucent ones in runs of every length up to a few times the pixels
// taken at once, come out exactly as Qt draws them source over; copies
// come out as the pixels copied.
TEST(PaintedPixelsTest, LaysOverAndCopiesExactlyAsQtDraws)
{
    constexpr int kWidth = 120;
    constexpr int kHeight = 90;
    const QImage source = patterned({kWidth, kHeight}, [](int x, int y) {
        return qPremultiply(qRgba((x * 5) % 256, (y * 3) % 256, (x ^ y) % 256, (x * 13 + y * 29) % 256));
    });
    const QImage target = patterned({kWidth, kHeight}, [](int x, int y) {
        return qPremultiply(qRgba((x * 7) % 256, (y * 5) % 256, (x + y) % 256, (x * 3 + y * 11) % 256));
    });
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

// A paint that moves nothing and fills a big area, which the band threads
// share, and small ones, one reaching beyond the source and the image: each
// lands as it would alone through Qt, and the pixels between them stay.
TEST(PaintedPixelsTest, AFillOfManyAreasLandsAsQtCopiesThem)
{
    QImage source(700, 500, QImage::Format_ARGB32_Premultiplied);
    QImage target(640, 480, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgba(x % 256, y % 256, (x + y) % 256, 255));
    target.fill(qRgba(10, 200, 30, 255));
    struct Copy {
        QRect source;
        QPoint to;
    };
    const std::vector<Copy> copies = {
        {QRect(0, 0, 500, 300), QPoint(20, 10)},
        {QRect(600, 450, 200, 100), QPoint(0, 400)},
        {QRect(30, 40, 1, 90), QPoint(600, 300)},
    };
    QImage expected = target;
    QRegion area;
    {
        QPainter painter(&expected);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Copy& c : copies) {
            painter.drawImage(c.to, source, c.source);
            area += QRect(c.to, c.source.size());
        }
    }
    QImage copied = target;
    {
        QPainter painter(&copied);
        std::optional<PaintedPixels> pixels = PaintedPixels::of(painter, area, 1);
        ASSERT_TRUE(pixels);
        pixels->paint({}, {},
            [&](PaintedPixels& into, const QRect& device) {
                for (const Copy& c : copies)
                    if (const QRect part = device & QRect(c.to, c.source.size()); !part.isEmpty())
                        into.copy(source, part.translated(c.source.topLeft() - c.to), part.topLeft());
            },
            {});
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
    const QImage before = patterned({kWidth, kHeight}, placeColour);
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

// One paint of a frame on the band threads: the kept pixels move as a lone
// move moves them, the rest of the area is filled, and pictures are laid
// over that rest in order, rows with far more of them than others
// included; the pixels come out as those steps one after the other give
// them through the painter, and the rest stays the area.
TEST(PaintedPixelsTest, PaintsAFrameAsMovingFillingAndLayingOverOneAfterTheOther)
{
    constexpr int kWidth = 1400;
    constexpr int kHeight = 1000;
    const QImage before = patterned({kWidth, kHeight}, placeColour);
    const QImage fill
        = patterned({kWidth, kHeight}, [](int x, int y) { return qRgba((x * 3) % 256, (y * 7) % 256, (x + y) % 256, 255); });
    const auto translucent = [](QSize size, int seed) {
        return patterned(size, [seed](int x, int y) {
            return qPremultiply(qRgba((x * seed) % 256, (y * 5) % 256, seed * 40, (x + y * seed) % 256));
        });
    };
    // A wide ring near the top and a patch over it, as a shadow and a rim.
    const QImage ringPicture = translucent({900, 120}, 3);
    const QImage patchPicture = translucent({300, 200}, 5);
    const QList<PaintedPixels::Layer> layers{
        {&ringPicture, {200, 20}, QRegion(200, 20, 900, 120) - QRegion(240, 50, 820, 60)},
        {&patchPicture, {900, 60}, QRegion(900, 60, 300, 200)}};
    const QRegion area = QRegion(0, 0, kWidth, kHeight) - QRegion(240, 50, 820, 60) - QRegion(1000, 700, 250, 200);
    const PaintedPixels::Filler filler = [&](PaintedPixels& into, const QRect& device) {
        into.copy(fill, device, device.topLeft());
    };
    for (const QPoint by : {QPoint(9, 4), QPoint(-8, -4), QPoint(13, 0), QPoint(0, -7), QPoint(-3, 350), QPoint(0, 0)}) {
        // What moves stays clear of the layers, as the canvas keeps it.
        QRegion kept = area & area.translated(by);
        for (const PaintedPixels::Layer& layer : layers)
            kept -= layer.area;
        QImage image = before;
        std::optional<PaintedPixels> pixels;
        {
            QPainter painter(&image);
            pixels = PaintedPixels::of(painter, area, 1);
            ASSERT_TRUE(pixels);
            pixels->paint(kept, by, filler, layers);
        }
        const QRegion landing = by.isNull() ? QRegion() : kept;
        const QRegion rest = area - landing;
        QImage expected = before;
        {
            QPainter painter(&expected);
            painter.setClipRegion(landing);
            painter.drawImage(by, before);
            painter.setClipRegion(rest);
            painter.drawImage(0, 0, fill);
            for (const PaintedPixels::Layer& layer : layers) {
                painter.setClipRegion(rest & layer.area);
                painter.drawImage(layer.at, *layer.picture);
            }
        }
        const QString what = QStringLiteral("by %1, %2").arg(by.x()).arg(by.y());
        EXPECT_EQ(test::largestChannelDifference(image, expected), 0) << qPrintable(what);
        EXPECT_EQ(pixels->area(), rest) << qPrintable(what);
    }
}

} // namespace
} // namespace korvel
