#include "CanvasWindow.h"
#include "PaintedRegion.h"

#include "canvas/SelectionOverlay.h"

#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QTest>
#include <QPointingDevice>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace korvel {
namespace {

bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 150 && qRed(pixel) < 150 && qBlue(pixel) > qRed(pixel) + 60;
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

class OverlayTest : public ::testing::Test {
protected:
    OverlayTest()
    {
        element.id = "A";
        element.seed = 7;
        window.scene.setElements({element});
        window.appState.setCanvasBackground("#ffffff");
    }
    QImage shown() { return window.view.grab().toImage(); }

    KorvelElement element = KorvelElement::make(ElementType::rectangle, 100, 100, 200, 50);
    test::CanvasWindow window;
};

TEST_F(OverlayTest, HandlesKeepTheirSizeOnScreenWhileTheMarginScalesWithTheDrawing)
{
    window.appState.setSelectedElementIds({"A"});
    for (const double zoom : {1.0, 2.0}) {
        window.appState.setZoom(zoom);
        const QImage image = shown();
        // The grown box runs from (96, 96) to (304, 154); handles are
        // circles 8 points across, white inside a blue rim.
        for (const QPointF world : {QPointF(96, 96), QPointF(200, 96), QPointF(304, 125), QPointF(96, 154)}) {
            const QPoint centre = window.view.worldToScreen(world).toPoint();
            EXPECT_TRUE(isWhite(image.pixel(centre))) << zoom << ": " << world.x() << ", " << world.y();
            EXPECT_TRUE(isBlue(image.pixel(centre + QPoint(4, 0))) || isBlue(image.pixel(centre + QPoint(3, 0))))
                << zoom << ": rim of " << world.x() << ", " << world.y();
            EXPECT_FALSE(isBlue(image.pixel(centre + QPoint(7, 1)))) << zoom << ": beyond the rim";
        }
        // The rotation knob, 20 world units above the box, 9.6 points across.
        const QPoint knob = window.view.worldToScreen({200, 76}).toPoint();
        EXPECT_TRUE(isWhite(image.pixel(knob))) << zoom;
        EXPECT_TRUE(isBlue(image.pixel(knob + QPoint(0, 5))) || isBlue(image.pixel(knob + QPoint(0, 4)))) << zoom;
        // Its stem joins the box.
        const QPoint stem = window.view.worldToScreen({200, 88}).toPoint();
        EXPECT_TRUE(isBlue(image.pixel(stem)) || isBlue(image.pixel(stem + QPoint(-1, 0)))) << zoom;
    }
}

// The runs of blue and of other pixels strictly inside `blue`, each with
// its length; the partial runs at both ends are left out.
std::vector<std::pair<bool, int>> innerRuns(const std::vector<bool>& blue)
{
    std::vector<std::pair<bool, int>> runs;
    for (size_t i = 0; i < blue.size();) {
        size_t j = i;
        while (j < blue.size() && blue[j] == blue[i])
            ++j;
        if (i > 0 && j < blue.size())
            runs.emplace_back(blue[i], int(j - i));
        i = j;
    }
    return runs;
}

// The box is one pixel wide and dashed 5 on, 3 off, between its handles,
// also when it is far bigger than the view and only its left edge shows.
TEST_F(OverlayTest, TheBoxIsAOnePixelLineDashedFiveOnThreeOff)
{
    window.appState.setSelectedElementIds({"A"});
    struct Case {
        const char* what;
        double zoom;
        QPointF scroll;
        // The pixels of the line along an edge, from `from` on by `step`.
        QPoint from;
        QPoint step;
        int length;
    };
    const Case cases[] = {
        // The top edge at y 96 runs from x 96 to 304, with a handle at 200.
        {"top edge", 1, {0, 0}, {110, 96}, {1, 0}, 80},
        // World (96, 120) shows at (100, 300): the left edge runs down
        // column 100 from far above the view.
        {"left edge of a box beyond the view", 30, {100.0 / 30 - 96, 300.0 / 30 - 120}, {100, 20}, {0, 1}, 400},
    };
    for (const Case& c : cases) {
        window.appState.setZoom(c.zoom);
        window.appState.setScrollOffset(c.scroll);
        const QImage image = shown();
        std::vector<bool> line;
        for (int k = 0; k < c.length; ++k) {
            const QPoint at = c.from + k * c.step;
            line.push_back(isBlue(image.pixel(at)));
            // Nothing of the box on either side of the line.
            const QPoint side(c.step.y(), c.step.x());
            EXPECT_FALSE(isBlue(image.pixel(at + side)) || isBlue(image.pixel(at - side))) << c.what << " at " << k;
        }
        const std::vector<std::pair<bool, int>> runs = innerRuns(line);
        ASSERT_GE(runs.size(), 8u) << c.what;
        for (size_t r = 0; r < runs.size(); ++r)
            EXPECT_EQ(runs[r].second, runs[r].first ? 5 : 3) << c.what << ", run " << r;
    }
}

// A selection from here to far beyond what doubles count in single steps:
// the overlay is drawn, its near edges dashed as ever.
TEST_F(OverlayTest, ASelectionReachingFarOutStillShowsItsNearEdges)
{
    KorvelElement far = KorvelElement::make(ElementType::rectangle, 1e16, 100, 200, 50);
    far.id = "B";
    window.scene.addElement(far);
    window.appState.setSelectedElementIds({"A", "B"});
    const QImage image = shown();
    // The left edge runs down column 96 between the corner and the middle
    // handle at y 125.
    std::vector<bool> line;
    for (int y = 102; y < 120; ++y)
        line.push_back(isBlue(image.pixel(96, y)));
    const std::vector<std::pair<bool, int>> runs = innerRuns(line);
    ASSERT_FALSE(runs.empty());
    for (const auto& [blue, length] : runs)
        EXPECT_EQ(length, blue ? 5 : 3);
}

TEST_F(OverlayTest, NoOverlayForASelectionOfDeletedElementsOnly)
{
    const QImage unselected = shown();
    window.scene.mutateElement(0, [](KorvelElement& e) { e.isDeleted = true; });
    const QImage deletedOnly = shown();
    window.appState.setSelectedElementIds({"A"});
    EXPECT_TRUE(shown() == deletedOnly);
    window.scene.mutateElement(0, [](KorvelElement& e) { e.isDeleted = false; });
    EXPECT_TRUE(shown() != unselected);
}

// The overlay's area follows every change of the drawing and of the
// selection, asked again and again in between, and two scenes with the same
// ids each give their own.
TEST_F(OverlayTest, TheAreaFollowsEachChangeOfTheDrawingAndTheSelection)
{
    KorvelElement other = KorvelElement::make(ElementType::ellipse, 500, 400, 100, 80);
    other.id = "B";
    window.scene.addElement(other);
    const auto area = [&] { return SelectionOverlay::area(window.scene, window.appState); };
    const auto left = [&] { return area() ? area()->left() : -1; };
    const auto right = [&] { return area() ? area()->right() : -1; };

    EXPECT_FALSE(area());
    window.appState.setSelectedElementIds({"A"});
    ASSERT_TRUE(area());
    const QRectF aAlone = *area();
    EXPECT_LT(right(), 400);

    window.appState.setSelectedElementIds({"A", "B"});
    EXPECT_GT(right(), 600);
    // Moved in place: the same selection, a new extent.
    window.scene.editElements({0}, [](KorvelElement& e) { e.x = 0; });
    EXPECT_LT(left(), 0);
    window.scene.editElements({0}, [](KorvelElement& e) { e.x = 100; });
    EXPECT_GT(left(), 0);
    window.scene.editElements({1}, [](KorvelElement& e) { e.isDeleted = true; });
    EXPECT_EQ(*area(), aAlone);
    window.scene.setElements({element});
    EXPECT_EQ(*area(), aAlone);

    // Edits in place that leave the selection where it is keep the area;
    // those that move, resize, delete or restore an element bearing a
    // selected id (the second "A" too) change it, whatever edits came
    // between the asks.
    KorvelElement third = KorvelElement::make(ElementType::rectangle, 50, 50, 10, 10);
    third.id = "C";
    KorvelElement secondA = KorvelElement::make(ElementType::rectangle, 60, 60, 10, 10);
    secondA.id = "A";
    window.scene.setElements({element, other, third, secondA});
    window.appState.setSelectedElementIds({"A", "B"});
    const QRectF both = *area();
    window.scene.editElements({0, 1}, [](KorvelElement& e) { e.strokeColor = "#e03131"; });
    window.scene.editElements({2}, [](KorvelElement& e) { e.x = -500; });
    EXPECT_EQ(*area(), both);
    window.scene.editElements({1}, [](KorvelElement& e) { e.strokeWidth = 4; });
    window.scene.editElements({1}, [](KorvelElement& e) { e.width = 300; });
    EXPECT_GT(right(), both.right() + 150);
    window.scene.editElements({1}, [](KorvelElement& e) { e.width = 100; });
    EXPECT_EQ(*area(), both);
    window.scene.editElements({3}, [](KorvelElement& e) { e.y = -300; });
    EXPECT_LT(area()->top(), both.top() - 200);
    window.scene.editElements({3}, [](KorvelElement& e) { e.y = 60; });
    EXPECT_EQ(*area(), both);
    window.scene.editElements({3}, [](KorvelElement& e) { e.isDeleted = true; });
    EXPECT_NE(*area(), both);
    window.scene.editElements({3}, [](KorvelElement& e) { e.isDeleted = false; });
    EXPECT_EQ(*area(), both);
    window.scene.editElements({1}, [](KorvelElement& e) { e.isDeleted = true; });
    window.scene.editElements({1}, [](KorvelElement& e) { e.opacity = 0.5; });
    EXPECT_LT(right(), 400);
    window.scene.editElements({1}, [](KorvelElement& e) { e.isDeleted = false; });
    EXPECT_EQ(*area(), both);
    // The same ids chosen afresh, then an edit that moves one of them.
    window.appState.setSelectedElementIds(QSet<QString>{"B", "A"});
    EXPECT_EQ(*area(), both);
    window.scene.editElements({1}, [](KorvelElement& e) { e.x = 900; });
    EXPECT_GT(right(), both.right() + 300);
    window.scene.setElements({element});
    window.appState.setSelectedElementIds({"A"});

    // Another window's scene holds an "A" elsewhere, edited as often.
    Scene elsewhere;
    KorvelElement moved = element;
    moved.x = 1000;
    elsewhere.setElements({moved});
    const std::optional<QRectF> there = SelectionOverlay::area(elsewhere, window.appState);
    ASSERT_TRUE(there);
    EXPECT_GT(there->left(), 900);
    EXPECT_EQ(*area(), aAlone);
}

// A new selection paints again where the overlay was and where it is, and
// leaves the rest of the canvas as it stands.
TEST_F(OverlayTest, ASelectionChangeRepaintsOnlyWhereTheOverlayWasAndIs)
{
    KorvelElement other = KorvelElement::make(ElementType::ellipse, 500, 400, 100, 80);
    other.id = "B";
    window.scene.addElement(other);
    // Shown and painted whole first, so that only the change is painted
    // below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.view));
    window.appState.setSelectedElementIds({"A"});
    window.view.repaint();
    QCoreApplication::processEvents();
    test::PaintedRegion painted(window.view);

    window.appState.setSelectedElementIds({"B"});
    QCoreApplication::processEvents();

    // The corners and knobs of both, handles and rims included.
    for (const QPointF world : {QPointF(96, 96), QPointF(304, 154), QPointF(200, 76), QPointF(496, 396),
             QPointF(604, 484), QPointF(550, 376)})
        for (const QPoint rim : {QPoint(-5, -5), QPoint(5, 5)})
            EXPECT_TRUE(painted.region.contains(window.view.worldToScreen(world).toPoint() + rim))
                << world.x() << ", " << world.y();
    EXPECT_FALSE(painted.region.contains(QPoint(50, 550)));
    const QRect bounds = painted.region.boundingRect();
    EXPECT_LT(qint64(bounds.width()) * bounds.height(), qint64(window.view.width()) * window.view.height() * 3 / 4);
}

TEST_F(OverlayTest, TheRubberBandShowsWhileItIsSpanned)
{
    window.clock.advance(1);
    window.press({400, 300});
    window.drag({600, 450});
    const QImage spanning = shown();
    EXPECT_TRUE(isBlue(spanning.pixel(500, 300)) || isBlue(spanning.pixel(500, 301)));
    EXPECT_FALSE(isWhite(spanning.pixel(500, 400))) << "tinted inside";
    window.release({600, 450});
    const QImage after = shown();
    EXPECT_TRUE(isWhite(after.pixel(500, 400)));
}

TEST_F(OverlayTest, AZoomGestureShowsThePictureScaledUntilTheDrawingChanges)
{
    shown();
    const double before = window.view.elementLayer().setting().transform.zoom;
    QWheelEvent event(QPointF(200, 125), window.view.mapToGlobal(QPointF(200, 125)), QPoint(0, 50), QPoint(), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window.view, &event);
    EXPECT_DOUBLE_EQ(window.appState.zoom(), 1.5);
    const QImage scaled = shown();
    EXPECT_DOUBLE_EQ(window.view.elementLayer().setting().transform.zoom, before) << "not drawn again yet";
    // The rectangle's left edge, world x 100, now shows near view x 50.
    bool inked = false;
    for (int x = 44; x <= 56; ++x)
        inked = inked || !isWhite(scaled.pixel(x, 125));
    EXPECT_TRUE(inked);
    EXPECT_TRUE(isWhite(scaled.pixel(100, 125))) << "the old edge is gone";

    window.scene.mutateElement(0, [](KorvelElement& e) { e.y += 1; });
    shown();
    EXPECT_DOUBLE_EQ(window.view.elementLayer().setting().transform.zoom, 1.5);
}

TEST_F(OverlayTest, APinchIsDrawnAfreshWhenTheFingersLeave)
{
    shown();
    const auto pinch = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(200, 125),
            QPointF(200, 125), window.view.mapToGlobal(QPointF(200, 125)), value, {});
        QApplication::sendEvent(&window.view, &event);
    };
    pinch(Qt::BeginNativeGesture, 0);
    pinch(Qt::ZoomNativeGesture, 0.5);
    shown();
    EXPECT_DOUBLE_EQ(window.view.elementLayer().setting().transform.zoom, 1);
    pinch(Qt::EndNativeGesture, 0);
    shown();
    EXPECT_DOUBLE_EQ(window.view.elementLayer().setting().transform.zoom, 1.5);
}

TEST(LostReleaseTest, APressAfterALostReleaseFinishesTheGestureFirst)
{
    test::CanvasWindow window;
    window.appState.setActiveTool(ToolType::rectangle);
    window.clock.advance(1);
    window.press({100, 100});
    window.drag({200, 180});
    window.clock.advance(1);
    window.press({500, 500});
    window.release({500, 500});
    ASSERT_EQ(window.scene.elements().size(), 1);
    EXPECT_DOUBLE_EQ(window.scene.elements()[0].width, 100);
    EXPECT_TRUE(window.appState.selectedElementIds().isEmpty()) << "the new click was handled";
    window.history.undo(window.scene, window.appState);
    EXPECT_TRUE(window.scene.nonDeletedElements().isEmpty()) << "the rectangle was recorded";
}

} // namespace
} // namespace korvel
