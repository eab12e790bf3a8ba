#include "render/CoverageBlend.h"
#include "render/CoverageCells.h"
#include "render/HatchRasterizer.h"

#include "ImageDifference.h"
#include "TestElements.h"

#include <QPainter>
#include <QRegion>
#include <functional>
#include <random>
#include <gtest/gtest.h>

namespace korvel {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;

// Pixels that are not all opaque: a blend must weigh what is there by its
// own alpha.
QImage translucentTarget()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256, (x * 3 + y * 11) % 256));
    return image;
}

// A ring, a triangle overlapping it and a thin sliver: full, partial and
// cancelled coverage.
void rasterizeShapes(QPainter& painter, const QColor& color)
{
    CoverageCells cells;
    cells.reset(100, 70);
    const QPointF outer[] = {{5, 5}, {95.5, 5}, {95.5, 64.5}, {5, 64.5}};
    const QPointF inner[] = {{15.25, 15.75}, {15.25, 54.5}, {85, 54.5}, {85, 15.75}};
    const QPointF triangle[] = {{40, 0}, {99, 69}, {10.3, 50.2}};
    const QPointF sliver[] = {{0, 68}, {100, 68.4}, {100, 68.6}};
    cells.polygon(outer, 4);
    cells.polygon(inner, 4);
    cells.polygon(triangle, 3);
    cells.polygon(sliver, 3);
    cells.paint(painter, QPoint(7, 9), color);
}

void hatch(QPainter& painter, const QColor& color)
{
    const QList<QLineF> lines = {{3, 3, 110, 80}, {10, 85, 115, 2.5}, {60, 1, 61.5, 88}, {2, 44.5, 118, 46}};
    HatchRasterizer::fill(painter, {&lines}, 1.3, color);
}

struct Case {
    const char* name;
    QRegion clip;
    double opacity;
    QColor color;
    std::function<void(QPainter&, const QColor&)> draw;
};

// Coverage used to become a picture of the block that QPainter::drawImage
// laid over the target; it is now blended pixel by pixel where it lies.
// Each case draws both ways onto the same pixels.
TEST(CoverageBlend, BlendsAsQtDrawsTheCoveragePicture)
{
    const QRegion several = QRegion(0, 0, 50, 40) + QRegion(60, 10, 40, 50) + QRegion(20, 50, 90, 25);
    // Bands of rows above, through and below the block, staggered.
    QRegion stripes;
    for (int y = 0; y < kHeight; y += 4)
        stripes += QRect((y * 7) % 30, y, 40 + (y * 3) % 70, 3);
    const std::vector<Case> cases = {
        {"no clip, opaque colour", QRegion(), 1, QColor(30, 120, 200), rasterizeShapes},
        {"clip of several rectangles", several, 1, QColor(200, 40, 40), rasterizeShapes},
        {"painter opacity", several, 0.6, QColor(20, 160, 90), rasterizeShapes},
        {"translucent colour at low opacity", QRegion(10, 10, 80, 60), 0.23, QColor(250, 200, 10, 140),
            rasterizeShapes},
        {"hachure through several rectangles", several, 0.75, QColor(90, 20, 160, 210), hatch},
        {"stripes reaching past the block", stripes, 1, QColor(200, 40, 40), rasterizeShapes},
        {"hachure through stripes", stripes, 0.5, QColor(90, 20, 160, 210), hatch},
    };
    for (const Case& c : cases) {
        const QImage before = translucentTarget();

        QImage blended = before;
        {
            QPainter painter(&blended);
            if (!c.clip.isEmpty())
                painter.setClipRegion(c.clip);
            painter.setOpacity(c.opacity);
            c.draw(painter, c.color);
        }

        // The picture of the coverage alone, then laid over as Qt does.
        QImage picture(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            c.draw(painter, c.color);
        }
        QImage expected = before;
        {
            QPainter painter(&expected);
            if (!c.clip.isEmpty())
                painter.setClipRegion(c.clip);
            painter.setOpacity(c.opacity);
            painter.drawImage(0, 0, picture);
        }

        EXPECT_LE(test::largestChannelDifference(blended, expected), 1) << c.name;
        EXPECT_NE(blended, before) << c.name;
        if (!c.clip.isEmpty()) {
            for (const QRect& r : QRegion(blended.rect()) - c.clip)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        ASSERT_EQ(blended.pixel(x, y), before.pixel(x, y)) << c.name << " at " << x << "," << y;
        }
    }
}

// A device the blend does not write into itself gets the picture drawn by
// Qt, clip and opacity applied alike.
TEST(CoverageBlend, OtherImageFormatsGetTheSamePicture)
{
    const QRegion clip = QRegion(0, 0, 50, 40) + QRegion(60, 10, 40, 50);
    QImage direct(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::white);
    QImage other(kWidth, kHeight, QImage::Format_RGB32);
    other.fill(Qt::white);
    for (QImage* image : {&direct, &other}) {
        QPainter painter(image);
        painter.setClipRegion(clip);
        painter.setOpacity(0.8);
        rasterizeShapes(painter, QColor(10, 90, 30));
    }
    EXPECT_LE(test::largestChannelDifference(direct, other.convertToFormat(QImage::Format_ARGB32_Premultiplied)), 1);
    EXPECT_GT(test::inkIn(other, QRect(0, 0, 50, 40)), 0);
}


// A row of coverage given as floats, or one coverage for a whole row, lays
// exactly the pixels the same coverage given pixel by pixel does: bare,
// faint, whole and over-full coverage, over translucent pixels, through a
// clip, at an opacity, in stretches of every length around the four pixels
// laid at a time.
TEST(CoverageBlend, RowsOfCoverageLayWhatPixelByPixelDoes)
{
    const QRegion clip = QRegion(0, 0, 70, 45) + QRegion(75, 0, 30, 45) + QRegion(3, 45, 110, 45);
    const struct {
        QColor color;
        double opacity;
    } table[] = {
        {QColor(30, 120, 200), 1},
        {QColor(250, 200, 10, 140), 1},
        {QColor(20, 160, 90), 0.37},
        {QColor(0, 0, 0, 255), 0.999},
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<float> anywhere(0.f, 1.3f);
    std::vector<float> coverage(kWidth);
    for (const auto& row : table) {
        const QImage before = translucentTarget();
        QImage byPixel = before;
        QImage byRow = before;
        QPainter pixelPainter(&byPixel);
        QPainter rowPainter(&byRow);
        for (QPainter* painter : {&pixelPainter, &rowPainter}) {
            painter->setClipRegion(clip);
            painter->setOpacity(row.opacity);
        }
        {
            CoverageBlend pixelBlend(pixelPainter, row.color, byPixel.rect());
            CoverageBlend rowBlend(rowPainter, row.color, byRow.rect());
            for (int y = 0; y < kHeight; ++y) {
                for (float& c : coverage) {
                    const int kind = int(random() % 4);
                    c = kind == 0 ? 0.f : kind == 1 ? 1.f : anywhere(random);
                }
                const int from = y % 9;
                const int to = kWidth - (y * 7) % 13;
                const float* next = coverage.data();
                // Every third row one coverage throughout.
                const bool even = y % 3 == 0;
                pixelBlend.row(y, from, to, [&] { return even ? coverage[0] : *next++; });
                if (even)
                    rowBlend.evenRow(y, from, to, coverage[0]);
                else
                    rowBlend.coverageRow(y, from, to, coverage.data());
            }
        }
        pixelPainter.end();
        rowPainter.end();
        EXPECT_NE(byRow, before) << qPrintable(row.color.name()) << " at " << row.opacity;
        EXPECT_EQ(byRow, byPixel) << qPrintable(row.color.name()) << " at " << row.opacity;
    }
}

} // namespace
} // namespace korvel
