#include "ImageDifference.h"
#include "TempSettings.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "ui/Color.h"
#include "ui/MinimapGeometry.h"
#include "ui/MinimapView.h"

#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace korvel {
namespace {

void expectRect(const QRectF& actual, const QRectF& expected, double tolerance = 0.005)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

const KorvelElement kSquare = KorvelElement::newRectangle({0, 0}, {100, 100});
const QRectF kSquareBox(0, 0, 100, 100);

TEST(MinimapGeometryTest, WorkedExample)
{
    const auto extent = MinimapGeometry::elementExtent(MinimapGeometry::storedBoxes({kSquare}));
    const auto bounds = MinimapGeometry::contentBounds(extent, 1, {0, 0});
    ASSERT_TRUE(bounds);
    expectRect(*bounds, {-106, -106, 1412, 1012}, 1e-9);
    const auto scale = MinimapGeometry::scale({200, 100}, bounds);
    ASSERT_TRUE(scale);
    EXPECT_DOUBLE_EQ(*scale, 100.0 / 1012);
    expectRect(MinimapGeometry::elementBox(kSquareBox, *bounds, *scale), {10.474, 10.474, 9.881, 9.881});
    expectRect(MinimapGeometry::viewportBox(1, {0, 0}, *bounds, *scale), {10.474, 10.474, 118.577, 79.051});
    const QPointF scroll = MinimapGeometry::scrollToCentre({100, 50}, *bounds, *scale, 1);
    EXPECT_NEAR(scroll.x(), -306, 1e-9);
    EXPECT_NEAR(scroll.y(), 0, 1e-9);
}

TEST(MinimapGeometryTest, ViewportAndSmallestSizes)
{
    EXPECT_EQ(MinimapGeometry::viewportWorldRect(2, {30, -40}), QRectF(-30, 40, 600, 400));
    const QRectF bounds(0, 0, 100000, 100000);
    const double scale = 0.001;
    const QRectF box = MinimapGeometry::elementBox(QRectF(500, 600, 1, -1), bounds, scale);
    EXPECT_DOUBLE_EQ(box.width(), 1.5);
    EXPECT_DOUBLE_EQ(box.height(), 1.5);
    EXPECT_DOUBLE_EQ(box.y(), 599 * scale);
    const QRectF view = MinimapGeometry::viewportBox(5, {0, 0}, bounds, scale);
    EXPECT_DOUBLE_EQ(view.width(), 4);
    EXPECT_DOUBLE_EQ(view.height(), 4);
    // Stored sizes count as stored: a negative width pulls the maximum back.
    KorvelElement backwards = KorvelElement::newRectangle({100, 0}, {-50, 20});
    KorvelElement deleted = KorvelElement::newRectangle({-900, -900}, {5, 5});
    deleted.isDeleted = true;
    const auto extent = MinimapGeometry::elementExtent(MinimapGeometry::storedBoxes({deleted, backwards}));
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->min, QPointF(100, 0));
    EXPECT_EQ(extent->max, QPointF(50, 20));
}

TEST(MinimapGeometryTest, EmptyOrUnusableInputGivesNoBounds)
{
    EXPECT_FALSE(MinimapGeometry::contentBounds(MinimapGeometry::elementExtent({}), 1, {0, 0}));
    EXPECT_FALSE(MinimapGeometry::elementExtent({QRectF(std::numeric_limits<double>::infinity(), 0, 1, 1)}));
    EXPECT_FALSE(MinimapGeometry::scale({0, 100}, QRectF(0, 0, 10, 10)));
    EXPECT_FALSE(MinimapGeometry::scale({200, 100}, std::nullopt));
}

struct MinimapWindow {
    MinimapWindow()
    {
        view.resize(200, 100);
        view.show();
    }
    test::TempSettings settings;
    Scene scene;
    AppState appState{settings.preferences()};
    MinimapView view{scene, appState};
};

TEST(MinimapViewTest, AClickCentresTheNominalViewOnTheWorldPoint)
{
    MinimapWindow w;
    w.scene.setElements({kSquare});
    QTest::mouseClick(&w.view, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_NEAR(w.appState.scrollX(), -306, 1e-9);
    EXPECT_NEAR(w.appState.scrollY(), 0, 1e-9);
}

TEST(MinimapViewTest, AnEmptyOrDeletedSceneIgnoresClicks)
{
    MinimapWindow w;
    w.appState.setScrollOffset({5, 6});
    QTest::mouseClick(&w.view, Qt::LeftButton, {}, QPoint(100, 50));
    KorvelElement deleted = kSquare;
    deleted.isDeleted = true;
    w.scene.setElements({deleted});
    QTest::mouseClick(&w.view, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(w.appState.scrollOffset(), QPointF(5, 6));
    EXPECT_FALSE(w.view.bounds());
}

// The element boxes are kept as a picture between scene changes; a pan
// moves and scales it, and it must still show each box where the geometry
// puts it.
TEST(MinimapViewTest, BoxesAreDrawnWhereTheGeometrySaysAfterPansAndEdits)
{
    MinimapWindow w;
    w.scene.setElements({KorvelElement::newRectangle({0, 0}, {600, 600})});
    const QColor background = Color::themeCanvas().current();
    const auto stored = [&] { return MinimapGeometry::storedBoxes(w.scene.elements()).first(); };
    const auto expectBoxWhereTheGeometrySays = [&](const char* when) {
        const QImage image = w.view.grab().toImage();
        const auto tinted = [&](QPointF at) {
            const QColor pixel = image.pixelColor((at * image.devicePixelRatio()).toPoint());
            return pixel.blue() < background.blue() - 40;
        };
        const QRectF box = MinimapGeometry::elementBox(stored(), *w.view.bounds(), *w.view.scale());
        const QPointF c = box.center();
        EXPECT_TRUE(tinted(c)) << when;
        EXPECT_TRUE(tinted({c.x(), box.top() + 3})) << when;
        EXPECT_FALSE(tinted({c.x(), box.top() - 3})) << when;
        EXPECT_TRUE(tinted({box.right() - 3, c.y()})) << when;
        EXPECT_FALSE(tinted({box.right() + 3, c.y()})) << when;
    };
    expectBoxWhereTheGeometrySays("first paint");

    // A small pan: the box moves by a few points and the scale a little.
    const QPointF before = MinimapGeometry::elementBox(stored(), *w.view.bounds(), *w.view.scale()).topLeft();
    w.appState.setScrollOffset({0, 100});
    const QPointF after = MinimapGeometry::elementBox(stored(), *w.view.bounds(), *w.view.scale()).topLeft();
    ASSERT_GT(after.y() - before.y(), 4);
    expectBoxWhereTheGeometrySays("after a pan");

    w.appState.setScrollOffset({-6000, 0});
    expectBoxWhereTheGeometrySays("after a long pan");

    KorvelElement moved = w.scene.elements().first();
    moved.y = 2000;
    w.scene.setElements({moved});
    expectBoxWhereTheGeometrySays("after an edit");
}

// An edit of elements in place updates the kept boxes instead of painting
// them all again; the minimap must still look as one that painted the
// edited scene afresh, whether the drawing's extent stays or changes.
TEST(MinimapViewTest, EditsInPlaceLookAsAFreshPaint)
{
    MinimapWindow w;
    QList<KorvelElement> elements;
    for (int i = 0; i < 40; ++i)
        elements.append(KorvelElement::newRectangle({double(i % 8) * 90, double(i / 8) * 70}, {60, 40}));
    w.scene.setElements(elements);
    (void)w.view.grab();
    const struct {
        const char* name;
        qsizetype index;
        QPointF by;
    } edits[] = {{"inside", 12, {17, -9}}, {"twice", 12, {-30, 25}}, {"outward", 39, {400, 300}},
                 {"back", 39, {-400, -300}}};
    for (const auto& edit : edits) {
        // The second index is edited too but keeps its place.
        w.scene.editElements({edit.index, 3}, [&](KorvelElement& e) {
            if (e.id != elements[edit.index].id)
                return;
            e.x += edit.by.x();
            e.y += edit.by.y();
        });
        MinimapView fresh(w.scene, w.appState);
        fresh.resize(w.view.size());
        EXPECT_LE(test::largestChannelDifference(w.view.grab().toImage(), fresh.grab().toImage()), 1) << edit.name;
    }
}

// The minimap as painting it straight away on its card gives: the rounded
// background, the boxes and the view's outline clipped to it, the border
// over all.
QImage paintedDirectly(const MinimapView& view, const Scene& scene, const AppState& appState)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Color::themeCard().current());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(view.rect()), 10, 10);
    painter.fillPath(shape, Color::themeCanvas().current());
    painter.setClipPath(shape);
    QColor fill = Color::themeAccent().current();
    fill.setAlphaF(0.5);
    for (const QRectF& stored : MinimapGeometry::storedBoxes(scene.elements()))
        painter.fillRect(MinimapGeometry::elementBox(stored, *view.bounds(), *view.scale()), fill);
    painter.setPen(QPen(Color::themeAccentDark().current(), 1.5));
    painter.drawRect(MinimapGeometry::viewportBox(appState.zoom(), appState.scrollOffset(), *view.bounds(), *view.scale()));
    painter.setClipping(false);
    painter.setPen(QPen(Color::themeBorderLight().current(), 1));
    painter.drawPath(shape);
    return image;
}

// The kept layers (background, boxes cut to the rounded shape, border) give
// what a direct paint gives, also where a box runs into the rounded corners,
// after pans that keep or change the bounds, a zoom and an edit.
TEST(MinimapViewTest, LooksAsPaintedDirectlyAfterPansZoomsAndEdits)
{
    MinimapWindow w;
    // Boxes on whole world units that the bounds meet at their corners.
    w.scene.setElements({KorvelElement::newRectangle({-400, -300}, {2000, 1400}),
                         KorvelElement::newRectangle({200, 100}, {300, 200})});
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"first paint", [] {}},
        {"pan inside", [&] { w.appState.setScrollOffset({-150, -100}); }},
        {"pan outward", [&] { w.appState.setScrollOffset({900, 700}); }},
        {"zoom", [&] { w.appState.setZoom(2); }},
        {"edit", [&] { w.scene.mutateElement(1, [](KorvelElement& e) { e.x += 40; }); }},
    };
    for (const auto& step : steps) {
        step.change();
        const QImage shown = w.view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The kept boxes are scaled smoothly between their repaints, which
        // softens their edges a little; a missing or misplaced layer is far
        // off.
        EXPECT_LE(test::largestChannelDifference(shown, paintedDirectly(w.view, w.scene, w.appState)), 48)
            << step.name;
    }
}

} // namespace
} // namespace korvel
