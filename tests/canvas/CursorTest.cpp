/*
 * Checks which mouse cursor the canvas shows for each tool, over the handles of a selection and
 * over empty space. The tests put one rectangle into a CanvasWindow, select it, set the tool or
 * zoom, then send a button-less mouse move and compare the view's cursor through shows(). Standard
 * cursors are compared by shape, the two diagonal ones by pixels, which the last test shows to
 * differ from each other.
 */
#include "CanvasWindow.h"

#include "canvas/CanvasCursors.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Expected cursors by look. The two diagonals stand apart because Qt reports both only as
// Qt::BitmapCursor, so their shape alone can't tell them apart.
enum class Shape { arrow, cross, openHand, iBeam, pointingHand, upDown, leftRight, downRight, upRight };

// Whether the canvas shows `shape`; the two diagonal arrows are drawn.
::testing::AssertionResult shows(const QWidget& view, Shape shape)
{
    const QCursor cursor = view.cursor();
    const auto standard = [&](Qt::CursorShape expected) {
        if (cursor.shape() == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "cursor shape " << int(cursor.shape()) << ", expected " << int(expected);
    };
    // The shape is checked first, since only a bitmap cursor carries a pixmap to compare.
    const auto drawn = [&](bool nwse) {
        if (cursor.shape() != Qt::BitmapCursor)
            return ::testing::AssertionFailure() << "cursor shape " << int(cursor.shape()) << ", expected a drawn one";
        // The reference must be drawn at the view's own pixel ratio: at another ratio the image
        // has another size and would never be equal.
        if (cursor.pixmap().toImage() != CanvasCursors::diagonalPixmap(nwse, view.devicePixelRatioF()).toImage())
            return ::testing::AssertionFailure() << "the other diagonal";
        // (8, 8) is the middle of the 16 by 16 arrow in logical units, so it holds at every pixel
        // ratio.
        if (cursor.hotSpot() != QPoint(8, 8))
            return ::testing::AssertionFailure() << "hot spot off the middle";
        return ::testing::AssertionSuccess();
    };
    switch (shape) {
    case Shape::arrow:
        return standard(Qt::ArrowCursor);
    case Shape::cross:
        return standard(Qt::CrossCursor);
    case Shape::openHand:
        return standard(Qt::OpenHandCursor);
    case Shape::iBeam:
        return standard(Qt::IBeamCursor);
    case Shape::pointingHand:
        return standard(Qt::PointingHandCursor);
    case Shape::upDown:
        return standard(Qt::SizeVerCursor);
    case Shape::leftRight:
        return standard(Qt::SizeHorCursor);
    case Shape::downRight:
        return drawn(true);
    case Shape::upRight:
        return drawn(false);
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new Shape lacks a case.
    return ::testing::AssertionFailure();
}

struct ToolCursor {
    ToolType tool;
    Shape shape;
};

class ToolCursorTest : public ::testing::TestWithParam<ToolCursor> {};

TEST_P(ToolCursorTest, EachToolShowsItsCursorOverTheCanvas)
{
    test::CanvasWindow window;
    // A selection only matters to the select tool.
    const KorvelElement e = KorvelElement::make(ElementType::rectangle, 100, 100, 200, 50);
    window.scene.setElements({e});
    window.appState.setSelectedElementIds({e.id});
    window.appState.setActiveTool(GetParam().tool);
    // No mouse event has been sent yet, so the tool change alone has to update the cursor.
    EXPECT_TRUE(shows(window.view, GetParam().shape)) << "after the tool changed";
    // The top left handle: the box corner (100, 100) moved out by 4 both ways.
    window.hover({96, 96});
    EXPECT_TRUE(shows(window.view, GetParam().tool == ToolType::select ? Shape::downRight : GetParam().shape))
        << "over a handle";
    window.hover({500, 400});
    EXPECT_TRUE(shows(window.view, GetParam().shape)) << "over empty canvas";
}

// The rows have no names, so a failing case is reported by its index here, counted from 0: select
// is 2.
INSTANTIATE_TEST_SUITE_P(Tools, ToolCursorTest,
    ::testing::Values(ToolCursor{ToolType::lock, Shape::arrow}, ToolCursor{ToolType::hand, Shape::openHand},
        ToolCursor{ToolType::select, Shape::arrow}, ToolCursor{ToolType::rectangle, Shape::cross},
        ToolCursor{ToolType::diamond, Shape::cross}, ToolCursor{ToolType::ellipse, Shape::cross},
        ToolCursor{ToolType::arrow, Shape::cross}, ToolCursor{ToolType::line, Shape::cross},
        ToolCursor{ToolType::freedraw, Shape::cross}, ToolCursor{ToolType::text, Shape::iBeam},
        ToolCursor{ToolType::image, Shape::cross}, ToolCursor{ToolType::eraser, Shape::pointingHand}));

// The point is in view coordinates, so a row must scale its world point by the zoom itself.
struct HandleCursor {
    const char* name;
    double zoom;
    QPointF view;
    Shape shape;
};

class HandleCursorTest : public ::testing::TestWithParam<HandleCursor> {};

// One selected element at (100, 100, 200, 50): the handles sit on the box
// grown by 4, the rotation knob's centre is (200, 76), and both are hit
// within 10 world units at every zoom.
TEST_P(HandleCursorTest, TheSelectToolShowsWhatAPressThereWouldDo)
{
    test::CanvasWindow window;
    const KorvelElement e = KorvelElement::make(ElementType::rectangle, 100, 100, 200, 50);
    window.scene.setElements({e});
    window.appState.setSelectedElementIds({e.id});
    window.appState.setZoom(GetParam().zoom);
    window.hover(GetParam().view);
    EXPECT_TRUE(shows(window.view, GetParam().shape));
}

INSTANTIATE_TEST_SUITE_P(Points, HandleCursorTest,
    ::testing::Values(HandleCursor{"topLeft", 1, {96, 96}, Shape::downRight},
        HandleCursor{"topCentre", 1, {200, 96}, Shape::upDown}, HandleCursor{"topRight", 1, {304, 96}, Shape::upRight},
        HandleCursor{"rightMiddle", 1, {304, 125}, Shape::leftRight},
        HandleCursor{"bottomRight", 1, {304, 154}, Shape::downRight},
        HandleCursor{"bottomCentre", 1, {200, 154}, Shape::upDown},
        HandleCursor{"bottomLeft", 1, {96, 154}, Shape::upRight},
        HandleCursor{"leftMiddle", 1, {96, 125}, Shape::leftRight},
        HandleCursor{"rotationKnob", 1, {200, 76}, Shape::cross},
        HandleCursor{"rotationKnobRim", 1, {210, 76}, Shape::cross},
        HandleCursor{"justOutsideTheKnob", 1, {210.01, 76}, Shape::arrow},
        HandleCursor{"insideTheBox", 1, {150, 125}, Shape::arrow},
        // At zoom 2 the 10 world units are 20 points on screen.
        HandleCursor{"twentyPointsAtZoomTwo", 2, {192 + 19, 192}, Shape::downRight},
        HandleCursor{"beyondAtZoomTwo", 2, {192 + 21, 192}, Shape::arrow}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandleCursorTest, ASelectionOfOnlyDeletedElementsOffersNoHandles)
{
    test::CanvasWindow window;
    KorvelElement e = KorvelElement::make(ElementType::rectangle, 100, 100, 200, 50);
    // The element stays in the scene and its id stays selected; only this flag differs from the
    // cases above.
    e.isDeleted = true;
    window.scene.setElements({e});
    window.appState.setSelectedElementIds({e.id});
    // This point and the next give a diagonal arrow and a cross when the element is not deleted.
    window.hover({96, 96});
    EXPECT_TRUE(shows(window.view, Shape::arrow));
    window.hover({200, 76});
    EXPECT_TRUE(shows(window.view, Shape::arrow));
}

TEST(DiagonalCursorTest, TheTwoDiagonalsAreDrawnAtTheDevicePixelRatio)
{
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage down = CanvasCursors::diagonalPixmap(true, ratio).toImage();
        const QImage up = CanvasCursors::diagonalPixmap(false, ratio).toImage();
        // QImage sizes count device pixels: 16 by 16 at ratio 1, 32 by 32 at ratio 2.
        EXPECT_EQ(down.size(), QSize(16, 16) * ratio);
        EXPECT_TRUE(down != up);
        // The upper-left corner is inked on the down-right arrow only.
        EXPECT_GT(qAlpha(down.pixel(int(2 * ratio), int(2 * ratio))), 0);
        EXPECT_EQ(qAlpha(up.pixel(int(2 * ratio), int(2 * ratio))), 0);
    }
}

} // namespace
} // namespace korvel
