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
    return QImage::fromData(png, "PNG");
}

TEST(PNGExporter, FramesTheDrawingWithPaddingAtScale)
{
    Scene scene;
    KorvelElement e = element(ElementType::rectangle, 0, 0, 100, 50);
    e.backgroundColor = "#ff0000";
    e.roughness = 0;
    e.strokeColor = "transparent";
    scene.addElement(e);
    const auto png = PNGExporter::exportImage(scene, 2, 20, Qt::white, nullptr);
    ASSERT_TRUE(png);
    ASSERT_TRUE(png->startsWith("\x89PNG"));
    const QImage image = decode(*png);
    EXPECT_EQ(image.size(), QSize(280, 180));
    // The rectangle starts 40 pixels in from the left and the top.
    EXPECT_EQ(image.pixel(39, 90), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(40, 90), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(140, 40), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(140, 39), qRgb(255, 255, 255));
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

TEST(PNGExporter, SizesOfNoPixelsOrBeyondTheBoundsGiveNothing)
{
    struct Case {
        const char* what;
        QList<KorvelElement> elements;
        double scale;
        double padding;
    };
    KorvelElement near = element(ElementType::rectangle, 0, 0, 10, 10);
    KorvelElement far = element(ElementType::rectangle, 1e6, 1e6, 10, 10);
    KorvelElement huge = element(ElementType::rectangle, 0, 0, 1e300, 1e300);
    KorvelElement wide = element(ElementType::rectangle, 0, 0, 16000, 10);
    const QList<Case> cases{
        {"zero scale", {near}, 0, 20},
        {"negative padding eats the box", {near}, 2, -6},
        {"elements far apart", {near, far}, 2, 20},
        {"a huge box", {huge}, 2, 20},
        {"wider than a side may be", {wide}, 2, 20},
        {"non-finite scale", {near}, std::numeric_limits<double>::quiet_NaN(), 20},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(PNGExporter::renderImage(c.elements, c.scale, c.padding, Qt::white, nullptr)) << c.what;

    // Each side within 16384 pixels but 81 megapixels in all.
    KorvelElement square = element(ElementType::rectangle, 0, 0, 8960, 8960);
    EXPECT_FALSE(PNGExporter::renderImage({square}, 1, 20, Qt::white, nullptr));
    // A long thin drawing within both bounds.
    KorvelElement strip = element(ElementType::rectangle, 0, 0, 16000, 10);
    const auto image = PNGExporter::renderImage({strip}, 1, 20, Qt::white, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(16040, 50));
}

TEST(PNGExporter, TheFrameTakesInWhatIsDrawnOutsideTheBox)
{
    // An arrow drawn up and to the left of its origin, with the box the
    // editor gives it, is drawn whole.
    KorvelElement arrow = linear(ElementType::arrow, 100, 100, {{0, 0}, {-60, -60}});
    arrow.width = 60;
    arrow.height = 60;
    arrow.roughness = 0;
    auto image = PNGExporter::renderImage({arrow}, 1, 20, Qt::white, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(160, 160)); // x and y from 40 to 160, padded
    EXPECT_FALSE(test::isWhite(*image, 21, 21)); // the tip at (40, 40)

    // A rotated box and a text wider than its box widen the frame too.
    KorvelElement turned = element(ElementType::rectangle, 0, 0, 100, 20);
    turned.angle = M_PI / 2;
    image = PNGExporter::renderImage({turned}, 1, 0, Qt::white, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 20);
    EXPECT_EQ(image->height(), 100);

    KorvelElement words = test::text(0, 0, "A rather long line of text", 20);
    image = PNGExporter::renderImage({words}, 1, 0, Qt::white, nullptr);
    ASSERT_TRUE(image);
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
    EXPECT_EQ(image->size(), QSize(50, 50));
    EXPECT_EQ(image->pixel(2, 2), qRgb(0, 0, 255));
}

} // namespace
} // namespace korvel
