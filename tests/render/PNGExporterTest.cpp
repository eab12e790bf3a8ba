/*
 * Checks the size, the pixels and the refusals of image export. The tests reach it either with a
 * scene, which gives encoded PNG bytes, or with a list of elements, which gives the image itself.
 * Either way the result is empty when there is nothing to frame, so it is asserted before it is
 * read. The expected sizes come from the box around the elements, plus the padding on both sides,
 * times the scale. The scale that fits the bounds is also tested by itself, so that enormous boxes
 * need no image.
 */
#include "render/PNGExporter.h"

#include "TestElements.h"

#include <QImage>
#include <gtest/gtest.h>

#include <limits>

namespace korvel {
namespace {

using test::element;
using test::linear;

QImage decode(const QByteArray& png)
{
    // Bytes that are not a readable PNG give a null image of no size, which the caller's size
    // check then catches.
    return QImage::fromData(png, "PNG");
}

TEST(PNGExporter, FramesTheDrawingWithPaddingAtScale)
{
    Scene scene;
    KorvelElement e = element(ElementType::rectangle, 0, 0, 100, 50);
    e.backgroundColor = "#ff0000";
    // No roughness and no visible stroke leave the fill's edges straight and on whole pixels, so
    // exact colours can be compared right at the border.
    e.roughness = 0;
    e.strokeColor = "transparent";
    scene.addElement(e);
    const auto png = PNGExporter::exportImage(scene, 2, 20, Qt::white, nullptr);
    ASSERT_TRUE(png);
    ASSERT_TRUE(png->startsWith("\x89PNG"));
    const QImage image = decode(*png);
    // (100 + 2 * 20) * 2 = 280 across and (50 + 2 * 20) * 2 = 180 down.
    EXPECT_EQ(image.size(), QSize(280, 180));
    // The rectangle starts 40 pixels in from the left and the top.
    EXPECT_EQ(image.pixel(39, 90), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(40, 90), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(140, 40), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(140, 39), qRgb(255, 255, 255));
    // The last red pixel: the right edge is at (20 + 100) * 2 = 240 and the bottom at (20 + 50) *
    // 2 = 140, both exclusive.
    EXPECT_EQ(image.pixel(239, 139), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(240, 140), qRgb(255, 255, 255));
}

TEST(PNGExporter, EmptyAndDeletedDrawingsGiveNothing)
{
    Scene scene;
    EXPECT_FALSE(PNGExporter::exportImage(scene, 2, 20, Qt::white, nullptr));
    KorvelElement gone = element(ElementType::rectangle, 0, 0, 10, 10);
    gone.isDeleted = true;
    scene.addElement(gone);
    EXPECT_FALSE(PNGExporter::exportImage(scene, 2, 20, Qt::white, nullptr));
}

TEST(PNGExporter, SizesOfNoPixelsGiveNothing)
{
    struct Case {
        const char* what;
        double scale;
        double padding;
    };
    const KorvelElement near = element(ElementType::rectangle, 0, 0, 10, 10);
    // The padded side comes to 50 * 0 = 0 in the first case and 10 - 12 = -2 in the second. NaN is
    // false in every ordered comparison, so a test for a scale of zero or less would let it
    // through.
    const Case cases[] = {
        {"zero scale", 0, 20},
        {"negative padding eats the box", 2, -6},
        {"non-finite scale", std::numeric_limits<double>::quiet_NaN(), 20},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(PNGExporter::renderImage({near}, c.scale, c.padding, Qt::white, nullptr)) << c.what;
}

// A drawing too big for an image at the scale asked for is drawn at the
// largest scale at which it fits 16384 pixels a side and 64 megapixels.
TEST(PNGExporter, DrawingsBeyondTheBoundsAreScaledDownToFit)
{
    struct Case {
        const char* what;
        QRectF box;
        double scale;
        QSize pixels;
    };
    // The 16000 box is 16040 wide with padding, so its scale is 16384 / 16040, about 1.021, and
    // its 50 padded rows become 51. The 8960 box is 9000 a side and goes down by 8192 / 9000. For
    // the last box the area overflows a double, so a scale worked out from width times height
    // would come to nothing.
    const Case cases[] = {
        {"within the bounds", QRectF(0, 0, 100, 50), 2, QSize(280, 180)},
        {"wider than a side may be", QRectF(0, 0, 16000, 10), 2, QSize(16384, 51)},
        {"81 megapixels at scale 1", QRectF(0, 0, 8960, 8960), 1, QSize(8192, 8192)},
        {"elements far apart", QRectF(0, 0, 1e6 + 10, 1e6 + 10), 2, QSize(8191, 8191)},
        {"a huge box", QRectF(0, 0, 1e300, 1e300), 2, QSize(8191, 8191)},
    };
    for (const Case& c : cases) {
        const double scale = PNGExporter::fittingScale(c.box, 20, c.scale);
        // The conversion to int cuts off the fraction, so a product a hair under 8192 gives 8191.
        // That is why the sizes are compared to within one pixel.
        const QSize pixels(int((c.box.width() + 40) * scale), int((c.box.height() + 40) * scale));
        EXPECT_LE(qint64(pixels.width()) * pixels.height(), PNGExporter::kMaxPixels) << c.what;
        EXPECT_NEAR(pixels.width(), c.pixels.width(), 1) << c.what;
        EXPECT_NEAR(pixels.height(), c.pixels.height(), 1) << c.what;
    }

    // A long thin drawing is made, at the width of the widest image.
    const KorvelElement strip = element(ElementType::rectangle, 0, 0, 16000, 10);
    const auto image = PNGExporter::renderImage({strip}, 2, 20, Qt::white, nullptr);
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->width(), 16384, 1);
    // The tolerance above would accept 16385, so the limit is checked separately.
    EXPECT_LE(image->width(), 16384);
    EXPECT_NEAR(image->height(), 51, 1);
}

TEST(PNGExporter, TheFrameTakesInWhatIsDrawnOutsideTheBox)
{
    // An arrow drawn up and to the left of its origin, with the box the
    // editor gives it, is drawn whole.
    KorvelElement arrow = linear(ElementType::arrow, 100, 100, {{0, 0}, {-60, -60}});
    // This box covers 100 to 160 on both axes, while the points run from 100 back to 40. The frame
    // has to join the two.
    arrow.width = 60;
    arrow.height = 60;
    arrow.roughness = 0;
    auto image = PNGExporter::renderImage({arrow}, 1, 20, Qt::white, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(160, 160)); // x and y from 40 to 160, padded
    EXPECT_FALSE(test::isWhite(*image, 21, 21)); // the tip at (40, 40)

    // A rotated box and a text wider than its box widen the frame too.
    KorvelElement turned = element(ElementType::rectangle, 0, 0, 100, 20);
    // A quarter turn about the centre (50, 10) makes the box span 40 to 60 across and -40 to 60
    // down. With no padding, the image is exactly that size.
    turned.angle = M_PI / 2;
    image = PNGExporter::renderImage({turned}, 1, 0, Qt::white, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 20);
    EXPECT_EQ(image->height(), 100);

    KorvelElement words = test::text(0, 0, "A rather long line of text", 20);
    image = PNGExporter::renderImage({words}, 1, 0, Qt::white, nullptr);
    ASSERT_TRUE(image);
    // The limits are loose because the width and height of text depend on the font in use.
    EXPECT_GT(image->width(), 150);
    EXPECT_GT(image->height(), 15);
}

TEST(PNGExporter, SkipsElementsWhoseNumbersAreNotFinite)
{
    KorvelElement good = element(ElementType::rectangle, 0, 0, 10, 10);
    KorvelElement bad = element(ElementType::rectangle, std::numeric_limits<double>::infinity(), 0, 10, 10);
    KorvelElement nan = linear(ElementType::line, 0, 0, {{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 5}});
    const auto image = PNGExporter::renderImage({good, bad, nan}, 2, 20, Qt::white, nullptr);
    ASSERT_TRUE(image);
    // (10 + 40) * 2 = 100, the frame of the good element alone. Had the infinite box been joined
    // in, no finite frame would be left.
    EXPECT_EQ(image->size(), QSize(100, 100));
    EXPECT_FALSE(PNGExporter::renderImage({bad, nan}, 2, 20, Qt::white, nullptr));
}

TEST(PNGExporter, UsesTheBackgroundColourAndSkipsDeletedElements)
{
    KorvelElement shown = element(ElementType::rectangle, 0, 0, 10, 10);
    KorvelElement gone = element(ElementType::rectangle, 500, 500, 10, 10);
    gone.isDeleted = true;
    const auto image = PNGExporter::renderImage({shown, gone}, 1, 20, QColor(0, 0, 255), nullptr);
    ASSERT_TRUE(image);
    // Counting the deleted element would stretch the frame to 510 + 40 = 550 pixels a side.
    EXPECT_EQ(image->size(), QSize(50, 50));
    // This pixel lies in the 20-pixel padding, where only the background is painted.
    EXPECT_EQ(image->pixel(2, 2), qRgb(0, 0, 255));
}

} // namespace
} // namespace korvel
