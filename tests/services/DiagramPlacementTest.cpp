/*
 * Checks the arithmetic that puts a generated diagram on the canvas: its bounding box, the offset
 * that moves it clear of the present drawing, the area left to show it in, and the zoom and scroll
 * that frame it. The functions take values and return values, so the tables hold numbers that can
 * be worked out by hand. bounds() is pinned first because the offset test measures its result with
 * it.
 */
#include "services/DiagramPlacement.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

KorvelElement box(double x, double y, double width, double height, bool deleted = false)
{
    KorvelElement e = KorvelElement::newRectangle(QPointF(x, y), QSizeF(width, height));
    e.isDeleted = deleted;
    return e;
}

TEST(DiagramPlacementTest, BoundsTakeTheFieldsAsTheyStand)
{
    EXPECT_EQ(bounds({}), QRectF(0, 0, 0, 0));
    EXPECT_EQ(bounds({box(300, 200, 100, 50)}), QRectF(300, 200, 100, 50));
    // x runs from -5 to 10 and y from 0 to 50, hence 15 by 50.
    EXPECT_EQ(bounds({box(0, 0, 10, 10), box(-5, 20, 10, 30)}), QRectF(-5, 0, 15, 50));
    // A negative width counts with x and its far edge as they stand.
    EXPECT_EQ(bounds({box(100, 0, -40, 10)}), QRectF(100, 0, -40, 10));
}

TEST(DiagramPlacementTest, PlacementOffsets)
{
    struct Case {
        const char* name;
        QList<KorvelElement> generated;
        QList<KorvelElement> scene;
        QPointF newTopLeft;
    };
    // With no live elements the top-left corner goes to (80, 80). Otherwise it takes the drawing's
    // left edge and lies 120 below its bottom: 400 + 120 = 520, and 20 + 120 = 140. The box with
    // negative sizes spans 60 to 100 and 40 to 100, and its smaller edges are the ones that land
    // on 80.
    const Case cases[] = {
        {"empty canvas", {box(300, 200, 100, 50)}, {}, QPointF(80, 80)},
        {"below the drawing", {box(300, 200, 100, 50)}, {box(-20, 0, 10, 10), box(50, 300, 10, 100)},
         QPointF(-20, 520)},
        {"soft-deleted elements do not count", {box(300, 200, 100, 50)}, {box(-500, 900, 10, 10, true)},
         QPointF(80, 80)},
        {"deleted ones are passed over beside live ones", {box(0, 0, 1, 1)},
         {box(-500, 900, 10, 10, true), box(10, 10, 10, 10)}, QPointF(10, 140)},
        {"negative sizes use the smaller edges", {box(100, 100, -40, -60)}, {}, QPointF(80, 80)},
    };
    for (const Case& c : cases) {
        // The offset is a shift and not a position: in the first row it is (80 - 300, 80 - 200) =
        // (-220, -120).
        const QPointF offset = placementOffset(c.generated, c.scene);
        const QRectF placed = bounds(c.generated).translated(offset);
        EXPECT_EQ(QPointF(std::min(placed.left(), placed.right()), std::min(placed.top(), placed.bottom())),
                  c.newTopLeft)
            << c.name;
    }
}

TEST(DiagramPlacementTest, AvailableArea)
{
    // The height gives up 120, so 700 leaves 580, but it stops at 300: 380 would leave 260. The
    // width stops at 400 in the second and third rows. Without a known size the area is 700 by
    // 680.
    EXPECT_EQ(availableCanvasArea(QSizeF(1000, 700)), QSizeF(500, 580));
    EXPECT_EQ(availableCanvasArea(QSizeF(800, 380)), QSizeF(400, 300));
    EXPECT_EQ(availableCanvasArea(QSizeF(720, 520)), QSizeF(400, 400));
    EXPECT_EQ(availableCanvasArea(std::nullopt), QSizeF(700, 680));
}

TEST(DiagramPlacementTest, FramingCentresTheBoxWithinTheZoomRange)
{
    struct Case {
        const char* name;
        QRectF box;
        QSizeF available;
        double zoom;
    };
    // Each side is divided by the box plus 160, and the smaller ratio is held between 0.1 and 1.
    // For 840 by 420 that is 500 / 1000 = 0.5 against 580 / 580 = 1. A width of -200 gives 400 /
    // -40 = -10, raised to 0.1. A width of -160 divides by zero, so the height's 400 / 210 decides
    // and is cut to 1.
    const Case cases[] = {
        {"small box is never enlarged", QRectF(80, 80, 100, 50), QSizeF(400, 300), 1.0},
        {"fits with 80 around it", QRectF(0, 0, 840, 420), QSizeF(500, 580), 0.5},
        {"huge diagram takes the floor", QRectF(0, 0, 20000, 20000), QSizeF(500, 580), 0.1},
        {"negative size clamps", QRectF(0, 0, -200, 50), QSizeF(400, 400), 0.1},
        {"zero divisor clamps", QRectF(0, 0, -160, 50), QSizeF(400, 400), 1.0},
    };
    for (const Case& c : cases) {
        const std::optional<ViewportFrame> frame = frameViewport(c.box, c.available);
        ASSERT_TRUE(frame) << c.name;
        EXPECT_DOUBLE_EQ(frame->zoom, c.zoom) << c.name;
        // The box's centre lands in the middle of the available area.
        const QPointF centre = c.box.center();
        // Scroll is added before zooming, so it counts in canvas units: in the 0.5 row the centre
        // is 420, and (420 + 80) * 0.5 = 250.
        EXPECT_DOUBLE_EQ((centre.x() + frame->scrollX) * frame->zoom, c.available.width() / 2) << c.name;
        EXPECT_DOUBLE_EQ((centre.y() + frame->scrollY) * frame->zoom, c.available.height() / 2) << c.name;
    }
    // The rectangle example: centre (130, 105) at zoom 1 in the 400 by 400 area.
    EXPECT_EQ(frameViewport(QRectF(80, 80, 100, 50), QSizeF(400, 400)), (ViewportFrame{1.0, 70, 95}));
}

TEST(DiagramPlacementTest, AFlatBoxLeavesTheViewAlone)
{
    // One zero side is enough, and -0.0 equals zero. A negative side isn't flat and does get a
    // frame, as the table above shows.
    for (const QRectF& flat : {QRectF(10, 10, 0, 50), QRectF(10, 10, 50, 0), QRectF(0, 0, 0, 0), QRectF(0, 0, -0.0, 5)})
        EXPECT_EQ(frameViewport(flat, QSizeF(700, 680)), std::nullopt);
}

} // namespace
} // namespace korvel
