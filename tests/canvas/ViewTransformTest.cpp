/*
 * Checks how world points and view points map onto each other, first on ViewTransform values alone
 * and then through a CanvasWindow whose view fits a drawing. A world point reaches the view as
 * (world + scroll) * zoom, and the expected scrolls follow from that formula. Zooms are held
 * between 0.1 and 5. The fit tests put elements in the scene, ask for a fit and read the resulting
 * zoom and scroll back from appState.
 */
#include "CanvasWindow.h"

#include "canvas/ViewTransform.h"
#include "render/ElementExtent.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(ViewTransformTest, ViewAndWorldPointsAreInverse)
{
    // The scroll is added before scaling, so it is in world units: (100, -30) goes to ((100 - 40)
    // * 2.5, (-30 + 12) * 2.5) = (150, -45).
    const ViewTransform t{2.5, {-40, 12}};
    for (const QPointF world : {QPointF(0, 0), QPointF(100, -30), QPointF(-7.25, 1e4)}) {
        const QPointF view = t.toView(world);
        EXPECT_DOUBLE_EQ(view.x(), (world.x() - 40) * 2.5);
        EXPECT_DOUBLE_EQ(view.y(), (world.y() + 12) * 2.5);
        EXPECT_NEAR(t.toWorld(view).x(), world.x(), 1e-9);
        EXPECT_NEAR(t.toWorld(view).y(), world.y(), 1e-9);
    }
}

// An empty `expected` means that the clamped zoom equals the old one, in which case zoomedAbout
// returns no transform at all.
struct ZoomCase {
    double zoom;
    double factor;
    std::optional<double> expected;
};

class ZoomAboutTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomAboutTest, ClampsAndKeepsThePointUnderTheAnchor)
{
    const ZoomCase c = GetParam();
    const ViewTransform before{c.zoom, {13, -21}};
    const QPointF anchor(317, 45);
    const auto after = before.zoomedAbout(c.factor, anchor);
    ASSERT_EQ(after.has_value(), c.expected.has_value());
    if (!after)
        return;
    EXPECT_DOUBLE_EQ(after->zoom, *c.expected);
    // The point is taken with the old transform and mapped with the new one. This also ties the
    // scroll to the clamped zoom: for 2 * 3 the zoom stops at 5, and a scroll worked out for 6
    // would move the point away from the anchor.
    const QPointF underAnchor = before.toWorld(anchor);
    EXPECT_NEAR(after->toView(underAnchor).x(), anchor.x(), 1e-9);
    EXPECT_NEAR(after->toView(underAnchor).y(), anchor.y(), 1e-9);
}

// A factor of zero or below is held at 0.1 like any product that is too small: 1 * -1 gives 0.1,
// while 0.1 * -3 changes nothing and so gives no transform.
INSTANTIATE_TEST_SUITE_P(Factors, ZoomAboutTest,
    ::testing::Values(ZoomCase{1, 2, 2.0}, ZoomCase{1, 0.5, 0.5}, ZoomCase{2, 3, 5.0}, ZoomCase{5, 1.5, std::nullopt},
        ZoomCase{5, 1, std::nullopt}, ZoomCase{0.1, 0.5, std::nullopt}, ZoomCase{0.3, 0.2, 0.1},
        ZoomCase{1, 0, 0.1}, ZoomCase{1, -1, 0.1}, ZoomCase{0.1, -3, std::nullopt}));

TEST(ViewTransformTest, ZoomingTwiceAboutAPointGivesTheExpectedScroll)
{
    const auto zoomed = ViewTransform{1, {0, 0}}.zoomedAbout(2, {100, 100});
    ASSERT_TRUE(zoomed);
    EXPECT_DOUBLE_EQ(zoomed->zoom, 2);
    // World point 100 lies under the anchor before the zoom, and (100 + scroll) * 2 = 100 gives
    // -50.
    EXPECT_DOUBLE_EQ(zoomed->scroll.x(), -50);
    EXPECT_DOUBLE_EQ(zoomed->scroll.y(), -50);
}

struct FitCase {
    const char* name;
    QList<KorvelElement> elements;
    double zoom;
    QPointF scroll;
};

KorvelElement box(double x, double y, double w, double h)
{
    return KorvelElement::make(ElementType::rectangle, x, y, w, h);
}

class FitToViewTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToViewTest, CentresTheDrawingWithAMargin)
{
    test::CanvasWindow window;
    window.scene.setElements(GetParam().elements);
    // Start away from zoom 1 and scroll 0, so that the drawings with nothing to show prove that
    // the fit resets both.
    window.appState.setZoom(0.7);
    window.appState.setScrollOffset({11, 12});
    window.view.fitToView();
    EXPECT_DOUBLE_EQ(window.appState.zoom(), GetParam().zoom);
    EXPECT_NEAR(window.appState.scrollX(), GetParam().scroll.x(), 1e-9);
    EXPECT_NEAR(window.appState.scrollY(), GetParam().scroll.y(), 1e-9);
}

KorvelElement deleted(KorvelElement e)
{
    e.isDeleted = true;
    return e;
}

// The view is 800 by 600 with a margin of 60 on each side, leaving 680 by 480. For "wide", 680 /
// 1360 gives 0.5; the union of both boxes has its centre at (680, 55), and (680 + 120) * 0.5 = 400
// and (55 + 545) * 0.5 = 300 are the view's centre. At a zoom limit the drawing is still centred.
INSTANTIATE_TEST_SUITE_P(Drawings, FitToViewTest,
    ::testing::Values(FitCase{"empty", {}, 1, {0, 0}}, FitCase{"onlyDeleted", {deleted(box(0, 0, 10, 10))}, 1, {0, 0}},
        FitCase{"smallRectangleStopsAtFive", {box(0, 0, 100, 50)}, 5, {30, 35}},
        FitCase{"zeroSize", {box(10, 20, 0, 0)}, 5, {70, 40}},
        FitCase{"wide", {box(0, 0, 1360, 100), box(100, 100, 10, 10)}, 0.5, {120, 545}},
        FitCase{"tooLargeStopsAtATenth", {box(-5000, 0, 20000, 100)}, 0.1, {-1000, 2950}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitToViewTest, ShowsLinesDrawnUpAndLeftAndRotatedShapes)
{
    test::CanvasWindow window;
    // The line's box starts at its first point, the lower right one.
    KorvelElement line = KorvelElement::newLine({{340, 240}, {0, 0}});
    // Turned a quarter about its centre (500, -290), the box spans 490 to 510 across and -390 to
    // -190 down, whose corners are checked below.
    KorvelElement turned = box(400, -300, 200, 20);
    turned.angle = M_PI / 2;
    window.scene.setElements({line, turned});
    window.view.fitToView();
    // The margin is 60; the thousandth taken off leaves room for rounding where the drawing
    // touches it.
    const QRectF inner = QRectF(window.view.rect()).adjusted(59.999, 59.999, -59.999, -59.999);
    for (const QPointF world : {QPointF(0, 0), QPointF(340, 240), QPointF(490, -390), QPointF(510, -190)})
        EXPECT_TRUE(inner.contains(window.view.worldToScreen(world))) << world.x() << ", " << world.y();
}

TEST(FitRequestTest, AFitAskedForBeforeTheWindowIsShownUsesTheShownSize)
{
    test::CanvasWindow window;
    window.view.hide();
    window.view.resize(100, 100);
    window.scene.setElements({box(0, 0, 1000, 1000)});
    window.appState.requestFitToView();
    EXPECT_DOUBLE_EQ(window.appState.zoom(), 1) << "no fit on the provisional size";
    window.view.show();
    window.view.resize(1120, 1120);
    EXPECT_DOUBLE_EQ(window.appState.zoom(), 1);
    // The zoom was 1 before the fit too, so the scroll is the telling value: (500 + 60) * 1 is the
    // centre of 1120.
    EXPECT_DOUBLE_EQ(window.appState.scrollX(), 60);

    // Once shown, each new request fits at once, and a request fits once.
    window.view.resize(620, 1120);
    window.appState.requestFitToView();
    // The narrower side decides: (620 - 120) / 1000 = 0.5, whereas the height alone would allow 1.
    EXPECT_DOUBLE_EQ(window.appState.zoom(), 0.5);
    window.appState.setZoom(3);
    // Setting the request to the value it already has is no new request, so the zoom of 3 must
    // survive; another fit would bring back 0.5.
    window.appState.setFitToViewRequest(window.appState.fitToViewRequest());
    EXPECT_DOUBLE_EQ(window.appState.zoom(), 3);
}

} // namespace
} // namespace korvel
