/*
 * Sends wheel and pinch events to the canvas view and checks the zoom and scroll they leave in
 * appState. A wheel event scrolls by its distance divided by the zoom, or with Ctrl zooms about
 * the pointer; a pinch zooms about the position it carries. The conversion from Qt's pixel and
 * angle deltas is also tested by itself on WheelDelta. In each zoom test a world point is noted
 * before the event and must lie at the same view position afterwards.
 */
#include "CanvasWindow.h"

#include "canvas/WheelDelta.h"

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// For events that scroll, `expectedZoom` repeats `zoom`, since scrolling must leave it alone.
struct WheelCase {
    const char* name;
    double zoom;
    Qt::KeyboardModifiers modifiers;
    QPoint pixelDelta;
    QPoint angleDelta;
    double expectedZoom;
    // Scroll added when the wheel scrolls; ignored when it zooms.
    QPointF scrolled;
};

class WheelTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelTest, ScrollsByTheDeltaOverTheZoomOrZoomsAboutThePointer)
{
    const WheelCase c = GetParam();
    test::CanvasWindow window;
    window.appState.setZoom(c.zoom);
    window.appState.setScrollOffset({10, -20});
    const QPointF pointer(250, 130);
    // This has to be read before the event is sent, because the event changes the transform it is
    // worked out with.
    const QPointF worldUnderPointer = window.view.screenToWorld(pointer);

    QWheelEvent event(pointer, window.view.mapToGlobal(pointer), c.pixelDelta, c.angleDelta, Qt::NoButton,
        c.modifiers, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the state can be checked right away.
    QApplication::sendEvent(&window.view, &event);

    EXPECT_DOUBLE_EQ(window.appState.zoom(), c.expectedZoom);
    // The point under the pointer must hold even where the zoom is stopped at a limit.
    if (c.modifiers & Qt::ControlModifier) {
        const QPointF shown = window.view.worldToScreen(worldUnderPointer);
        EXPECT_NEAR(shown.x(), pointer.x(), 1e-9);
        EXPECT_NEAR(shown.y(), pointer.y(), 1e-9);
    } else {
        EXPECT_DOUBLE_EQ(window.appState.scrollX(), 10 + c.scrolled.x());
        EXPECT_DOUBLE_EQ(window.appState.scrollY(), -20 + c.scrolled.y());
    }
}

// Scrolling divides by the zoom: a notch of 30 points at zoom 2 moves 15. Zooming multiplies by 1
// + delta / 100, where a notch counts as its 3 lines and not as 30 points, hence 1.03. A pixel
// delta of -90 at zoom 0.2 gives 0.2 * 0.1 = 0.02, which is raised to 0.1, and -300 gives a factor
// of -2, which also ends there.
INSTANTIATE_TEST_SUITE_P(Events, WheelTest,
    // A notch is the desktop's three lines here, ten points each.
    ::testing::Values(WheelCase{"notchAtZoomTwo", 2, {}, {}, {0, 120}, 2, {0, 15}},
        WheelCase{"preciseAtZoomTwo", 2, {}, {0, 1}, {0, 120}, 2, {0, 0.5}},
        WheelCase{"twoNotchesTowardTheUser", 1, {}, {}, {0, -240}, 1, {0, -60}},
        WheelCase{"sideways", 0.5, {}, {}, {120, 0}, 0.5, {60, 0}},
        WheelCase{"shiftTurnsANotchSideways", 1, Qt::ShiftModifier, {}, {0, -120}, 1, {-30, 0}},
        WheelCase{"shiftKeepsAPlatformSidewaysNotch", 1, Qt::ShiftModifier, {}, {120, 0}, 1, {30, 0}},
        WheelCase{"shiftKeepsPreciseDeltas", 1, Qt::ShiftModifier, {0, 4}, {}, 1, {0, 4}},
        WheelCase{"preciseBothWays", 4, {}, {-8, 12}, {}, 4, {-2, 3}},
        WheelCase{"zoomOutByHalf", 1, Qt::ControlModifier, {0, -50}, {}, 0.5, {}},
        WheelCase{"zoomNotch", 1, Qt::ControlModifier, {}, {0, 120}, 1.03, {}},
        WheelCase{"zoomNotchWithShift", 1, Qt::ControlModifier | Qt::ShiftModifier, {}, {0, 120}, 1.03, {}},
        WheelCase{"zoomStopsAtFive", 5, Qt::ControlModifier, {0, 30}, {}, 5, {}},
        WheelCase{"zoomStopsAtATenth", 0.2, Qt::ControlModifier, {0, -90}, {}, 0.1, {}},
        WheelCase{"zoomPastZeroStopsAtATenth", 1, Qt::ControlModifier, {0, -300}, {}, 0.1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WheelDeltaTest, PixelDeltaIsPreciseAndANotchIsTheDesktopsLines)
{
    // The pixel delta wins over the angle delta when both are given, and Shift leaves it as it is.
    const WheelDelta precise = WheelDelta::of({3, -4}, {0, 120}, 3, true);
    EXPECT_TRUE(precise.precise);
    EXPECT_EQ(precise.scrollDistance(), QPointF(3, -4));
    // 120 angle units are one notch, so 60 is half a notch: 0.5 * 5 lines = 2.5, and ten points a
    // line make 25.
    const WheelDelta notch = WheelDelta::of({}, {60, -120}, 5, false);
    EXPECT_FALSE(notch.precise);
    EXPECT_EQ(notch.delta, QPointF(2.5, -5));
    EXPECT_EQ(notch.scrollDistance(), QPointF(25, -50));
    // With Shift, two notches up turn into two lines sideways.
    EXPECT_EQ(WheelDelta::of({}, {0, 240}, 1, true).delta, QPointF(2, 0));
    EXPECT_DOUBLE_EQ(WheelDelta::of({0, -50}, {}, 3, false).zoomFactor(), 0.5);
}

struct PinchCase {
    double zoom;
    double magnification;
    double expectedZoom;
};

class PinchTest : public ::testing::TestWithParam<PinchCase> {};

TEST_P(PinchTest, ZoomsByOnePlusTheMagnificationAboutTheFingers)
{
    test::CanvasWindow window;
    window.appState.setZoom(GetParam().zoom);
    const QPointF at(420, 77);
    const QPointF world = window.view.screenToWorld(at);
    // The gesture's value is the magnification, a change relative to the current zoom and not a
    // zoom of its own.
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
        window.view.mapToGlobal(at), GetParam().magnification, {});
    QApplication::sendEvent(&window.view, &event);
    EXPECT_DOUBLE_EQ(window.appState.zoom(), GetParam().expectedZoom);
    EXPECT_NEAR(window.view.worldToScreen(world).x(), at.x(), 1e-9);
    EXPECT_NEAR(window.view.worldToScreen(world).y(), at.y(), 1e-9);
}

// The zoom is multiplied by 1 + magnification: 2 * 0.75 = 1.5. 4 * 2 = 8 stops at 5, and the
// negative product of 1 and -0.5 ends at 0.1.
INSTANTIATE_TEST_SUITE_P(Magnifications, PinchTest,
    ::testing::Values(PinchCase{1, 0.5, 1.5}, PinchCase{2, -0.25, 1.5}, PinchCase{4, 1, 5}, PinchCase{1, -1.5, 0.1}));

} // namespace
} // namespace korvel
