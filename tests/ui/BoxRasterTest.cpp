/*
 * Checks the opacity that BoxRaster gives to pixels under overlapping boxes, and that its picture
 * can be kept up to date without painting it afresh. Boxes are added and removed one at a time;
 * image then paints the whole picture, while refresh updates an existing one and returns the
 * rectangle it repainted. The edit tests compare an edited raster with a new one holding the same
 * boxes, and demand identical pixels.
 */
#include "ui/BoxRaster.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// The opacity painted at each listed pixel by half-opaque boxes.
struct RasterCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    QList<QRectF> boxes;
    QList<std::pair<QPoint, double>> expected;
};

class BoxRasterTest : public ::testing::TestWithParam<RasterCase> {};

TEST_P(BoxRasterTest, LayersCoverAsSeparateFillsWould)
{
    BoxRaster raster({10, 8});
    for (const QRectF& box : GetParam().boxes)
        raster.add(box);
    // Each full layer lets half through, so n layers give 1 - 0.5^n: 0.5, 0.75, 0.875. A partly
    // covered pixel scales the opacity by its covered share: a box from x 1.5 to 3.5 covers half
    // of pixel 1, giving 0.25, and a box of 0.5 by 0.5 inside one pixel gives 0.125.
    const QImage image = raster.image(0.5);
    ASSERT_EQ(image.format(), QImage::Format_Alpha8);
    for (const auto& [at, alpha] : GetParam().expected)
        EXPECT_NEAR(image.constScanLine(at.y())[at.x()] / 255.0, alpha, 0.01) << at.x() << "," << at.y();
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxRasterTest,
    ::testing::Values(
        RasterCase{"one", {QRectF(2, 2, 3, 2)}, {{{2, 2}, 0.5}, {{4, 3}, 0.5}, {{5, 3}, 0}, {{3, 4}, 0}, {{1, 2}, 0}}},
        RasterCase{"overlap", {QRectF(0, 0, 4, 4), QRectF(2, 2, 4, 4)}, {{{1, 1}, 0.5}, {{3, 3}, 0.75}, {{5, 5}, 0.5}}},
        RasterCase{"threeDeep", {QRectF(1, 1, 2, 2), QRectF(1, 1, 2, 2), QRectF(1, 1, 2, 2)}, {{{1, 1}, 0.875}}},
        RasterCase{"halfPixelEdges", {QRectF(1.5, 0, 2, 1)}, {{{1, 0}, 0.25}, {{2, 0}, 0.5}, {{3, 0}, 0.25}}},
        RasterCase{"insideOnePixel", {QRectF(4.25, 4.25, 0.5, 0.5)}, {{{4, 4}, 0.125}, {{5, 4}, 0}}},
        RasterCase{"cutAtTheEdges", {QRectF(-50, -50, 200, 200)}, {{{0, 0}, 0.5}, {{9, 7}, 0.5}}},
        RasterCase{"outsideOrEmpty", {QRectF(20, 20, 5, 5), QRectF(3, 3, 0, 4), QRectF(qQNaN(), 0, 2, 2)},
            {{{3, 3}, 0}, {{0, 0}, 0}, {{9, 7}, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxRasterEditTest, ABoxTakenBackLeavesNoTrace)
{
    // Fractional edges give partly covered pixels, where a removal that did not take back exactly
    // what was added would leave a remainder.
    const QRectF first(1.25, 0.5, 4, 3);
    const QRectF second(3, 2.5, 5.5, 4);
    BoxRaster edited({10, 8});
    edited.add(first);
    edited.add(second);
    edited.remove(first);
    BoxRaster fresh({10, 8});
    fresh.add(second);
    EXPECT_EQ(edited.image(0.5), fresh.image(0.5));
}

// A picture brought up to date after boxes moved equals one painted afresh,
// and only the pixels the moved boxes touch were painted again.
TEST(BoxRasterEditTest, ARefreshedPictureEqualsAFreshOne)
{
    const double opacity = 0.5;
    const QList<QRectF> kept = {QRectF(0.5, 0.5, 9, 7), QRectF(2, 1, 3, 3)};
    const QRectF before(1.25, 0.5, 2, 2);
    const QRectF after(5.5, 4.25, 2, 3);
    BoxRaster edited({12, 10});
    for (const QRectF& box : kept)
        edited.add(box);
    edited.add(before);
    QImage picture = edited.image(opacity);
    // Keeps the old pixels: refresh changes picture in place, and QImage detaches the shared data
    // on that write.
    const QImage untouched = picture;
    edited.remove(before);
    edited.add(after);
    const QRect repainted = edited.refresh(picture, opacity);

    BoxRaster fresh({12, 10});
    for (const QRectF& box : kept + QList<QRectF>{after})
        fresh.add(box);
    EXPECT_EQ(picture, fresh.image(opacity));
    // The box taken away touches pixels 1 to 3 across and 0 to 2 down, the new one 5 to 7 and 4 to
    // 7. The result is one rectangle around both, and QRect includes both corner points.
    EXPECT_EQ(repainted, QRect(QPoint(1, 0), QPoint(7, 7)));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (!repainted.contains(x, y)) {
                EXPECT_EQ(picture.pixel(x, y), untouched.pixel(x, y)) << x << "," << y;
            }
        }
    // The refresh above used up the pending changes, so a second one has nothing to repaint.
    EXPECT_TRUE(edited.refresh(picture, opacity).isEmpty());
}

} // namespace
} // namespace korvel
