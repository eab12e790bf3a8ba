#include "render/HatchRasterizer.h"

#include "render/FillPattern.h"

#include "TestElements.h"

#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <functional>
#include <gtest/gtest.h>

namespace korvel {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 180;

QList<QLineF> family(double sinTheta, double gap)
{
    return FillPattern::hachureLines(QRectF(20, 15, 160, 120), FillPattern::kCos45, sinTheta, gap);
}

// Pieces of a few units with gaps between, as a dotted hachure is cut.
QList<QLineF> pieces(const QList<QLineF>& lines, double piece, double period)
{
    QList<QLineF> cut;
    for (const QLineF& line : lines)
        for (double at = 0; at + piece <= line.length(); at += period)
            cut.append(QLineF(line.pointAt(at / line.length()), line.pointAt((at + piece) / line.length())));
    return cut;
}

struct Case {
    const char* name;
    QList<QLineF> first;
    QList<QLineF> second;
    QTransform transform;
    QColor color = Qt::black;
    double opacity = 1;
};

std::vector<Case> cases()
{
    const QList<QLineF> down = family(FillPattern::kSin45, 8);
    const QList<QLineF> up = family(-FillPattern::kSin45, 8);
    return {
        {"one family", down, {}, QTransform()},
        {"cross-hatch zoomed out", down, up, QTransform::fromScale(0.6, 0.6)},
        {"cross-hatch zoomed in", down, up, QTransform::fromScale(1.5, 1.5).translate(-30, -20)},
        {"thick bands", down, {}, QTransform::fromScale(3, 3).translate(-20, -15)},
        {"turned and translucent", down, up, QTransform().translate(120, -20).rotate(23).scale(1.2, 1.2),
            QColor(20, 90, 200, 170), 0.6},
        {"dotted pieces", pieces(down, 1.5, 4), pieces(up, 1.5, 4), QTransform::fromScale(1.25, 1.25)},
        {"a fractional offset", down, up, QTransform::fromTranslate(0.37, 0.81)},
    };
}

QImage drawn(const Case& c, const std::function<void(QPainter&)>& fill)
{
    return test::painted(kWidth, kHeight, c.transform, c.opacity, fill);
}

// Each line as the one-unit band Qt fills for it.
QPainterPath bands(const QList<QLineF>& lines)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QLineF& line : lines) {
        const QPointF half = QPointF(-line.dy(), line.dx()) / line.length() / 2;
        path.addPolygon(QPolygonF({line.p1() + half, line.p2() + half, line.p2() - half, line.p1() - half}));
        path.closeSubpath();
    }
    return path;
}

// How much darker than white the picture is, summed over its pixels.
double ink(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += 3 * 255 - qRed(p) - qGreen(p) - qBlue(p);
        }
    return sum;
}

// Whether every inked pixel of `image` has ink within a pixel of it in
// `other`.
::testing::AssertionResult inkNear(const QImage& image, const QImage& other)
{
    for (int y = 1; y + 1 < kHeight; ++y)
        for (int x = 1; x + 1 < kWidth; ++x)
            if (qRed(image.pixel(x, y)) < 128 && test::inkIn(other, QRect(x - 1, y - 1, 3, 3)) == 0)
                return ::testing::AssertionFailure() << "ink at (" << x << ", " << y << ") alone";
    return ::testing::AssertionSuccess();
}

// The bands come out where Qt's own fill of them lies, laying down the same
// ink to a few hundredths: where square band ends are cut is all that
// differs.
TEST(HatchRasterizer, FillsTheBandsQtFills)
{
    for (const Case& c : cases()) {
        const QImage expected = drawn(c, [&](QPainter& p) {
            p.fillPath(bands(c.first), c.color);
            p.fillPath(bands(c.second), c.color);
        });
        const QImage actual = drawn(c, [&](QPainter& p) {
            ASSERT_TRUE(HatchRasterizer::canDraw(p));
            HatchRasterizer::fill(p, {&c.first, &c.second}, 1, c.color);
        });
        EXPECT_GT(ink(actual), 0) << c.name;
        EXPECT_NEAR(ink(actual) / ink(expected), 1, 0.05) << c.name;
        EXPECT_TRUE(inkNear(actual, expected)) << c.name;
        EXPECT_TRUE(inkNear(expected, actual)) << c.name;
    }
}

// Drawn in pieces, as partial redraws and the scene's bands of rows draw it
// (each piece its own rows of the picture, clipped, its transform moved by
// the rows above), the picture is exactly the one drawn whole.
TEST(HatchRasterizer, PiecesDrawExactlyTheWhole)
{
    for (const Case& c : cases()) {
        const auto fill = [&](QPainter& p) { HatchRasterizer::fill(p, {&c.first, &c.second}, 1, c.color); };
        const QImage whole = drawn(c, fill);
        const QImage pieced = test::paintedInBands(kWidth, kHeight, c.transform, c.opacity,
            {0, 37, 38, 101, kHeight}, 91, [&](QPainter& p, int) { fill(p); });
        EXPECT_EQ(test::largestChannelDifference(pieced, whole), 0) << c.name;
    }
}

// A single band at any angle and width, from far under a pixel across to
// several, ends anywhere within a pixel: its pixels' coverage adds up to its
// area, to the rounding of each pixel to 255ths (a few faint end pixels
// rounding to nothing).
TEST(HatchRasterizer, EachBandLaysDownItsArea)
{
    const QPointF centre(60.37, 40.81);
    for (const double width : {0.08, 0.3, 0.71, 1.0, 2.6}) {
        for (int degrees = 0; degrees < 180; degrees += 7) {
            for (const double length : {0.4, 3.3, 41.7}) {
                const double radians = degrees * M_PI / 180;
                const QPointF half(std::cos(radians) * length / 2, std::sin(radians) * length / 2);
                const QList<QLineF> band{QLineF(centre - half, centre + half)};
                QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                {
                    QPainter painter(&image);
                    HatchRasterizer::fill(painter, {&band}, width, Qt::black);
                }
                double covered = 0;
                int pixels = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (const int alpha = qAlpha(image.pixel(x, y)); alpha > 0) {
                            covered += alpha / 255.0;
                            ++pixels;
                        }
                const double area = width * length;
                EXPECT_NEAR(covered, area, 0.5 / 255 * (pixels + 4))
                    << "width " << width << ", " << degrees << " degrees, length " << length;
            }
        }
    }
}

TEST(HatchRasterizer, ChangesNothingOutsideTheClip)
{
    const Case c = cases()[2];
    QImage image = test::canvas(kWidth, kHeight);
    {
        QPainter painter(&image);
        painter.setClipRect(QRect(50, 40, 70, 60));
        painter.setTransform(c.transform);
        HatchRasterizer::fill(painter, {&c.first, &c.second}, 1, c.color);
    }
    QImage outside = image;
    QPainter(&outside).fillRect(QRect(50, 40, 70, 60), Qt::white);
    EXPECT_GT(test::inkIn(image, QRect(50, 40, 70, 60)), 0);
    EXPECT_EQ(test::inkIn(outside, outside.rect()), 0);
}

TEST(HatchRasterizer, DrawsOnlyOntoImagesThroughCircleKeepingTransforms)
{
    QImage image = test::canvas(10, 10);
    QPicture picture;
    const struct {
        const char* name;
        QPaintDevice* device;
        QTransform transform;
        QPainter::CompositionMode mode;
        bool drawable;
    } table[] = {
        {"image", &image, QTransform().rotate(30).scale(2, 2), QPainter::CompositionMode_SourceOver, true},
        {"stretched", &image, QTransform().scale(2, 1), QPainter::CompositionMode_SourceOver, false},
        {"replacing", &image, QTransform(), QPainter::CompositionMode_Source, false},
        {"picture", &picture, QTransform(), QPainter::CompositionMode_SourceOver, false},
    };
    for (const auto& row : table) {
        QPainter painter(row.device);
        painter.setTransform(row.transform);
        painter.setCompositionMode(row.mode);
        EXPECT_EQ(HatchRasterizer::canDraw(painter), row.drawable) << row.name;
    }
}

} // namespace
} // namespace korvel
