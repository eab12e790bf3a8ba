#include "CanvasWindow.h"
#include "MixedDrawing.h"

#include "canvas/ElementLayer.h"
#include "document/ImageStore.h"
#include "render/RenderCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace korvel {
namespace {

qint64 area(const QRegion& region)
{
    qint64 total = 0;
    for (const QRect& r : region)
        total += qint64(r.width()) * r.height();
    return total;
}

// The first differing pixel, for a readable failure.
::testing::AssertionResult samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ";
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            if (x.pixel(column, row) != y.pixel(column, row))
                return ::testing::AssertionFailure() << "pixel (" << column << ", " << row << ") is " << std::hex
                                                     << x.pixel(column, row) << ", not " << y.pixel(column, row);
    return ::testing::AssertionSuccess();
}

// The view as the layer keeps it, read tile by tile where each is stored,
// leaving the layer as it is.
QImage viewOf(const ElementLayer& layer)
{
    const QImage& kept = layer.storage();
    QImage view(kept.size(), kept.format());
    for (const ElementLayer::Tile& tile : layer.tiles(kept.rect()))
        for (int y = tile.view.top(); y <= tile.view.bottom(); ++y)
            std::memcpy(view.scanLine(y) + tile.view.left() * 4,
                kept.constScanLine(y + tile.offset.y()) + (tile.view.left() + tile.offset.x()) * 4,
                size_t(tile.view.width()) * 4);
    return view;
}

// The mixed drawing with a filled ellipse added on top of its first element.
QList<KorvelElement> mixedDrawingWithOneOnTop()
{
    QList<KorvelElement> elements = test::mixedDrawing();
    KorvelElement onTop = KorvelElement::make(ElementType::ellipse, 60, 40, 90, 50);
    onTop.id = "on top";
    onTop.backgroundColor = "#ffc9c9";
    elements.append(onTop);
    return elements;
}

struct LayerCase {
    qreal devicePixelRatio;
    double zoom;
};

class ElementLayerTest : public ::testing::TestWithParam<LayerCase> {
protected:
    ElementLayer::Setting setting() const
    {
        ElementLayer::Setting s;
        s.size = QSize(400, 300);
        s.devicePixelRatio = GetParam().devicePixelRatio;
        s.transform = ViewTransform{GetParam().zoom, {-20, -10}};
        s.background = QColor(0xfa, 0xf8, 0xf0);
        s.grid = true;
        return s;
    }
    // A layer that has drawn nothing before, for comparison.
    QImage drawnWhole(const ElementLayer::Setting& s)
    {
        ElementLayer fresh(scene);
        fresh.update(images, s);
        EXPECT_EQ(area(fresh.lastDrawnRegion()), qint64(fresh.image().width()) * fresh.image().height());
        return fresh.image();
    }
    qint64 wholeArea() const { return qint64(layer.storage().width()) * layer.storage().height(); }

    Scene scene;
    ImageStore images;
    ElementLayer layer{scene};
};

TEST_P(ElementLayerTest, AChangeOfSomeElementsRedrawsOnlyTheirAreaWithTheSamePixels)
{
    scene.setElements(test::mixedDrawing());
    const ElementLayer::Setting s = setting();
    layer.update(images, s);
    EXPECT_EQ(layer.image().size(), QSize(400, 300) * s.devicePixelRatio);

    layer.update(images, s);
    EXPECT_TRUE(layer.lastDrawnRegion().isEmpty()) << "nothing changed";

    // Edits in place: move one, erase one.
    scene.mutateElements([](QList<KorvelElement>& list) {
        list[1].x += 13.5;
        list[1].y -= 7;
        list[8].isDeleted = true;
    });
    layer.update(images, s);
    EXPECT_FALSE(layer.lastDrawnRegion().isEmpty());
    if (s.transform.zoom < 2) {
        EXPECT_LT(area(layer.lastDrawnRegion()), wholeArea() / 2);
    }
    EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s)));

    // The list changes: one leaves, one is added on top.
    scene.mutateElements([](QList<KorvelElement>& list) { list.removeAt(0); });
    KorvelElement added = KorvelElement::make(ElementType::ellipse, 60, 40, 90, 50);
    added.id = "added";
    added.backgroundColor = "#ffc9c9";
    scene.addElement(added);
    layer.update(images, s);
    EXPECT_FALSE(layer.lastDrawnRegion().isEmpty());
    EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s)));
}

// A restyle of some elements, as the properties panel makes it: those that
// only take other colours keep their cached shapes and extents, the others
// are shaped and measured again; either way the picture is what a layer
// drawing everything afresh shows, and only the restyled elements' area is
// drawn.
TEST_P(ElementLayerTest, ARestyleDrawsWhatAFreshLayerDraws)
{
    scene.setElements(test::mixedDrawing());
    const ElementLayer::Setting s = setting();
    layer.update(images, s);
    // One of each kind: a hachured shape, a dashed rotated one, an arrow, a
    // text and a free-hand stroke.
    const QList<qsizetype> some{1, 17, 3, 4, 5};
    const QList<std::pair<const char*, std::function<void(KorvelElement&)>>> restyles{
        {"stroke colour", [](KorvelElement& e) { e.strokeColor = "#e03131"; }},
        {"background colour", [](KorvelElement& e) { e.backgroundColor = "#2f9e44"; }},
        {"opacity", [](KorvelElement& e) { e.opacity = 0.376; }},
        {"no background", [](KorvelElement& e) { e.backgroundColor = "transparent"; }},
        {"stroke width", [](KorvelElement& e) { e.strokeWidth = 4; }},
        {"stroke style", [](KorvelElement& e) { e.strokeStyle = StrokeStyle::dotted; }},
        {"colour and width at once", [](KorvelElement& e) {
             e.strokeColor = "#1971c2";
             e.strokeWidth = 3;
         }},
    };
    for (const auto& [what, restyle] : restyles) {
        scene.editElements(some, restyle);
        layer.update(images, s);
        EXPECT_FALSE(layer.lastDrawnRegion().isEmpty()) << what;
        if (s.transform.zoom < 2) {
            EXPECT_LT(area(layer.lastDrawnRegion()), wholeArea() * 3 / 4) << what;
        }
        EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s))) << what;
    }
    // The same through a change of the whole list.
    scene.mutateElements([](QList<KorvelElement>& list) { list[0].strokeColor = "#f08c00"; });
    layer.update(images, s);
    EXPECT_FALSE(layer.lastDrawnRegion().isEmpty());
    EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s)));
}

// A restyle of many elements spread over the picture, overlapping each other
// and the untouched ones, as a press on a large selection makes it: their
// areas, merged into one region, are drawn in bands on several threads and
// show what a fresh layer shows.
TEST_P(ElementLayerTest, ARestyleOfManyScatteredElementsDrawsWhatAFreshLayerDraws)
{
    QList<KorvelElement> crowd;
    for (int copy = 0; copy < 20; ++copy)
        for (KorvelElement e : test::mixedDrawing()) {
            e.id += QStringLiteral("-%1").arg(copy);
            e.x += 3 * copy;
            e.y += 2 * copy;
            crowd.append(e);
        }
    scene.setElements(crowd);
    const ElementLayer::Setting s = setting();
    layer.update(images, s);
    // Every other element on the left.
    QList<qsizetype> some;
    for (qsizetype i = 0; i < crowd.size(); i += 2)
        if (crowd[i].x < 200)
            some.append(i);
    ASSERT_GE(some.size(), 64) << "enough to be measured and drawn on several threads";
    const QList<std::pair<const char*, std::function<void(KorvelElement&)>>> restyles{
        {"stroke colour", [](KorvelElement& e) { e.strokeColor = "#6741d9"; }},
        {"stroke width", [](KorvelElement& e) { e.strokeWidth = 1; }},
        {"background and opacity", [](KorvelElement& e) {
             e.backgroundColor = "#a5d8ff";
             e.opacity = 0.6;
         }},
    };
    for (const auto& [what, restyle] : restyles) {
        scene.editElements(some, restyle);
        layer.update(images, s);
        EXPECT_FALSE(layer.lastDrawnRegion().isEmpty()) << what;
        if (s.transform.zoom < 2) {
            EXPECT_LT(area(layer.lastDrawnRegion()), wholeArea()) << what;
        }
        EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s))) << what;
    }
}

// During a gesture the changing elements are lifted over a kept picture of
// the rest: moving the top element shows what a full redraw shows at every
// step, and once the gesture ends an element moved from under others is
// drawn back in its place in the stacking order.
TEST_P(ElementLayerTest, AGestureLiftsTheChangingElementsAndSettlesThemInOrder)
{
    scene.setElements(mixedDrawingWithOneOnTop());
    const ElementLayer::Setting s = setting();
    layer.update(images, s);
    const qsizetype top = scene.elements().size() - 1;
    layer.beginGesture();
    for (int step = 0; step < 3; ++step) {
        scene.editElements({top}, [](KorvelElement& e) {
            e.x += 6.5;
            e.y += 3;
        });
        layer.update(images, s);
        EXPECT_FALSE(layer.lastDrawnRegion().isEmpty());
        EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s))) << "step " << step;
    }
    for (int step = 0; step < 3; ++step) {
        scene.editElements({1, top}, [](KorvelElement& e) { e.x -= 9; });
        layer.update(images, s);
    }
    layer.endGesture();
    layer.update(images, s);
    EXPECT_FALSE(layer.lastDrawnRegion().isEmpty());
    EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s)));
}

// Moved elements keep the shapes they were drawn with: each comes out
// exactly as the same element made afresh at its new place, in or out of a
// gesture, whole and fractional moves alike.
TEST_P(ElementLayerTest, AMovedElementDrawsAsOneMadeAtItsNewPlace)
{
    const ElementLayer::Setting s = setting();
    const QList<QPointF> moves{{13.37, -7.25}, {0.5, 0.125}, {-41, 29}, {1e-7, -3e-9}};
    for (const bool gesture : {false, true}) {
        scene.setElements(test::mixedDrawing());
        layer.update(images, s);
        if (gesture)
            layer.beginGesture();
        QList<qsizetype> all;
        for (qsizetype i = 0; i < scene.elements().size(); ++i)
            all.append(i);
        for (const QPointF move : moves) {
            scene.editElements(all, [&](KorvelElement& e) {
                e.x += move.x();
                e.y += move.y();
            });
            layer.update(images, s);
            Scene madeThere;
            madeThere.setElements(scene.elements());
            RenderCache::shared().clear();
            ElementLayer fresh(madeThere);
            fresh.update(images, s);
            EXPECT_TRUE(samePixels(layer.image(), fresh.image()))
                << (gesture ? "in a gesture, " : "") << "after a move by " << move.x() << ", " << move.y();
        }
        if (gesture)
            layer.endGesture();
    }
}

TEST_P(ElementLayerTest, APanByWholePixelsDrawsOnlyTheUncoveredStrips)
{
    scene.setElements(test::mixedDrawing());
    ElementLayer::Setting s = setting();
    layer.update(images, s);
    const double pixel = 1 / (s.transform.zoom * s.devicePixelRatio);
    for (const QPoint step : {QPoint(17, 0), QPoint(0, -9), QPoint(-31, 12), QPoint(5, 40)}) {
        s.transform.scroll += QPointF(step) * pixel;
        layer.update(images, s);
        const qint64 strips = qint64(std::abs(step.x())) * layer.image().height()
            + qint64(std::abs(step.y())) * layer.image().width() - qint64(std::abs(step.x() * step.y()));
        EXPECT_EQ(area(layer.lastDrawnRegion()), strips) << step.x() << ", " << step.y();
        EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s))) << step.x() << ", " << step.y();
    }
}

// Pans keep the picture wrapped around its edges: after steps in every
// direction, that carry it around several times, it still shows what a
// fresh layer draws, and so do edits, a gesture and settings that redraw
// everything while it is wrapped. Put straight, it is the same picture.
TEST_P(ElementLayerTest, AWrappedPictureShowsWhatAFreshLayerDraws)
{
    scene.setElements(mixedDrawingWithOneOnTop());
    ElementLayer::Setting s = setting();
    layer.update(images, s);
    // The world point in the middle of the view.
    const auto middle = [&] { return QPointF(s.size.width(), s.size.height()) / 2 / s.transform.zoom - s.transform.scroll; };
    const auto pan = [&](QPoint pixels) {
        s.transform.scroll += QPointF(pixels) / (s.transform.zoom * s.devicePixelRatio);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        // The device pixels drawn: the strips a pan uncovers, everything,
        // or some (more than none, less than everything).
        enum { strips, everything, some } drawn;
        QPoint pan;
    };
    const QSize pixels = (QSizeF(s.size) * s.devicePixelRatio).toSize();
    // No pan uncovers more than the share of the picture beyond which the
    // layer draws everything anyway.
    const int w = pixels.width();
    const int h = pixels.height();
    const QList<Step> steps{
        {"right", {}, Step::strips, {37, 0}},
        {"down", {}, Step::strips, {0, 23}},
        {"left and up", {}, Step::strips, {-w / 3, -h / 4}},
        {"left and down", {}, Step::strips, {-w / 4, h / 3}},
        {"right and up", {}, Step::strips, {w / 2, -h / 10}},
        {"right, past the edge", {}, Step::strips, {w / 2, 0}},
        {"right, past the edge again", {}, Step::strips, {w / 2 + 1, 0}},
        {"up, past the edge", {}, Step::strips, {0, -h / 2}},
        {"up, past the edge again", {}, Step::strips, {0, -h / 2 - 1}},
        {"right and down", {}, Step::strips, {w / 4, h / 5}},
        {"an edit", [&] { scene.editElements({0}, [&](KorvelElement& e) { e.x = middle().x(), e.y = middle().y(); }); },
            Step::some, {}},
        {"a new list", [&] { scene.addElement(KorvelElement::make(ElementType::diamond, middle().x(), middle().y(), 70, 50)); },
            Step::some, {}},
        {"a pan larger than the view", {}, Step::everything, {w + 1, 0}},
        {"left again", {}, Step::strips, {-w / 3, -11}},
        {"a zoom", [&] { s.transform.zoom *= 1.25; }, Step::everything, {}},
        {"down again", {}, Step::strips, {3, h / 2}},
        {"a resize", [&] { s.size += QSize(10, -10); }, Step::everything, {}},
    };
    for (const Step& step : steps) {
        if (step.change)
            step.change();
        pan(step.pan);
        layer.update(images, s);
        const qint64 drawn = area(layer.lastDrawnRegion());
        switch (step.drawn) {
        case Step::strips: {
            const QPoint d = step.pan;
            const qint64 strips = qint64(std::abs(d.x())) * layer.storage().height()
                + qint64(std::abs(d.y())) * layer.storage().width() - qint64(std::abs(d.x() * d.y()));
            EXPECT_EQ(drawn, strips) << step.what;
            break;
        }
        case Step::everything:
            EXPECT_EQ(drawn, qint64(layer.storage().width()) * layer.storage().height()) << step.what;
            break;
        case Step::some:
            EXPECT_GT(drawn, 0) << step.what;
            if (s.transform.zoom < 2) {
                EXPECT_LT(drawn, qint64(layer.storage().width()) * layer.storage().height()) << step.what;
            }
            break;
        }
        EXPECT_TRUE(samePixels(viewOf(layer), drawnWhole(s))) << step.what;
    }

    // A gesture over the wrapped picture, moving the element on top.
    pan({w / 3 + 3, h / 4 - 5});
    layer.update(images, s);
    ASSERT_EQ(layer.tiles(layer.storage().rect()).size(), 4) << "the picture is wrapped both ways";
    const qsizetype top = scene.elements().size() - 1;
    layer.beginGesture();
    for (int step = 0; step < 3; ++step) {
        scene.editElements({top}, [](KorvelElement& e) {
            e.x += 60.5;
            e.y += 45;
        });
        layer.update(images, s);
        EXPECT_TRUE(samePixels(viewOf(layer), drawnWhole(s))) << "gesture step " << step;
    }
    layer.endGesture();
    layer.update(images, s);
    const QImage wrapped = viewOf(layer);
    EXPECT_TRUE(samePixels(wrapped, drawnWhole(s))) << "after the gesture";
    EXPECT_TRUE(samePixels(layer.image(), wrapped)) << "put straight";
    EXPECT_EQ(layer.tiles(layer.storage().rect()).size(), 1);
}

// A pan in the middle of a gesture (the wheel while dragging) ends the
// lifting: an element lifted from under another is drawn back in its order
// where the pan moved it, not where it stood before.
TEST_P(ElementLayerTest, APanDuringAGestureSettlesTheLiftedElementsWhereTheyMoved)
{
    scene.setElements(mixedDrawingWithOneOnTop());
    ElementLayer::Setting s = setting();
    layer.update(images, s);
    layer.beginGesture();
    // The first element lies under the one on top.
    scene.editElements({0}, [](KorvelElement& e) { e.x += 5; });
    layer.update(images, s);
    for (const QPoint step : {QPoint(50, 30), QPoint(-70, 45)}) {
        s.transform.scroll += QPointF(step) / (s.transform.zoom * s.devicePixelRatio);
        layer.update(images, s);
        EXPECT_TRUE(samePixels(viewOf(layer), drawnWhole(s))) << step.x() << ", " << step.y();
        scene.editElements({0}, [](KorvelElement& e) { e.x += 5; });
        layer.update(images, s);
    }
    layer.endGesture();
}

TEST_P(ElementLayerTest, APanByAPartOfAPixelDrawsEverything)
{
    scene.setElements(test::mixedDrawing());
    ElementLayer::Setting s = setting();
    layer.update(images, s);
    s.transform.scroll += QPointF(0.3, 0) / (s.transform.zoom * s.devicePixelRatio);
    layer.update(images, s);
    EXPECT_EQ(area(layer.lastDrawnRegion()), wholeArea());
    EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s)));
}

TEST_P(ElementLayerTest, TheSkippedElementAppearsAndDisappears)
{
    scene.setElements(test::mixedDrawing());
    ElementLayer::Setting s = setting();
    layer.update(images, s);
    const QImage shown = layer.image();
    s.skippedId = "E0";
    layer.update(images, s);
    if (s.transform.zoom < 2) {
        EXPECT_LT(area(layer.lastDrawnRegion()), wholeArea() / 4);
    }
    EXPECT_TRUE(layer.image() != shown);
    EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s)));
    s.skippedId.reset();
    layer.update(images, s);
    EXPECT_TRUE(samePixels(layer.image(), shown));
}

TEST_P(ElementLayerTest, SettingsThatChangeEveryPixelDrawEverything)
{
    scene.setElements(test::mixedDrawing());
    ElementLayer::Setting s = setting();
    layer.update(images, s);
    const auto redrawsAll = [&](const char* what) {
        layer.update(images, s);
        EXPECT_EQ(area(layer.lastDrawnRegion()), wholeArea()) << what;
        EXPECT_TRUE(samePixels(layer.image(), drawnWhole(s))) << what;
    };
    s.transform.zoom *= 1.25;
    redrawsAll("zoom");
    s.background = Qt::white;
    redrawsAll("background");
    s.grid = false;
    redrawsAll("grid");
    s.size = QSize(410, 290);
    redrawsAll("size");
    s.devicePixelRatio *= 2;
    redrawsAll("device pixel ratio");
    layer.invalidate();
    redrawsAll("invalidated");
}

// A drawing of thousands, too many to list on one thread: the few in view
// lie far apart in the stacking order, one over another, among elements out
// of view. It shows what a drawing of only those in view shows, in their
// order, before and after a restyle that reaches every stretch of the list.
TEST_P(ElementLayerTest, ABigDrawingShowsWhatItsElementsInViewShow)
{
    const QList<KorvelElement> inView = mixedDrawingWithOneOnTop();
    const qsizetype between = 5000 / inView.size() + 1;
    QList<KorvelElement> big;
    QList<qsizetype> shownAt;
    for (qsizetype k = 0; k < inView.size(); ++k) {
        for (qsizetype f = 0; f < between; ++f) {
            KorvelElement far = KorvelElement::make(ElementType::rectangle, 50000 + 10 * f, 50000 + 10 * k, 5, 5);
            far.id = QStringLiteral("far %1 %2").arg(k).arg(f);
            big.append(far);
        }
        shownAt.append(big.size());
        big.append(inView[k]);
    }
    Scene few;
    few.setElements(inView);
    ElementLayer fewLayer(few);
    scene.setElements(big);
    const ElementLayer::Setting s = setting();
    layer.update(images, s);
    fewLayer.update(images, s);
    EXPECT_TRUE(samePixels(layer.image(), fewLayer.image()));

    const auto restyle = [](KorvelElement& e) {
        e.strokeColor = "#e03131";
        e.strokeWidth = 4;
    };
    QList<qsizetype> bigEdit{0, big.size() - 2};
    QList<qsizetype> fewEdit;
    for (qsizetype k = 0; k < inView.size(); k += 3) {
        bigEdit.append(shownAt[k]);
        fewEdit.append(k);
    }
    std::sort(bigEdit.begin(), bigEdit.end());
    scene.editElements(bigEdit, restyle);
    few.editElements(fewEdit, restyle);
    layer.update(images, s);
    fewLayer.update(images, s);
    EXPECT_TRUE(samePixels(layer.image(), fewLayer.image()));
}

INSTANTIATE_TEST_SUITE_P(Scales, ElementLayerTest,
    ::testing::Values(LayerCase{1, 1}, LayerCase{1, 0.75}, LayerCase{2, 1}, LayerCase{2, 2.5}, LayerCase{1.5, 1.3}));

TEST(CanvasLayerTest, ElementsWhoseBoxLiesOutsideTheViewAreDrawnWhereTheyReachIntoIt)
{
    // The view shows the world from (0, 0) to (400, 300); each box below
    // lies outside it.
    // A line drawn up and left: its box starts at its first point.
    KorvelElement upLeft = KorvelElement::newLine({{700, 600}, {-100, -300}});
    upLeft.roughness = 0;
    // A bar above the view, turned upright so that it hangs into it.
    KorvelElement bar = KorvelElement::make(ElementType::rectangle, 0, -30, 400, 20);
    bar.backgroundColor = "#1e1e1e";
    bar.angle = M_PI / 2;
    bar.roughness = 0;
    // A line just below the view whose thick stroke reaches into it.
    KorvelElement thick = KorvelElement::newLine({{-40, 320}, {440, 320}});
    thick.strokeWidth = 60;
    thick.roughness = 0;
    test::CanvasWindow window({upLeft, bar, thick}, {400, 300});
    window.appState.setCanvasBackground("#ffffff");
    const QImage shown = window.view.grab().toImage();
    const auto inkedAround = [&](QPoint at) {
        for (int dy = -2; dy <= 2; ++dy)
            if (qRed(shown.pixel(at + QPoint(0, dy))) < 128)
                return true;
        return false;
    };
    EXPECT_TRUE(inkedAround({300, 150})) << "the line drawn up and left";
    EXPECT_TRUE(inkedAround({200, 100})) << "the turned bar";
    EXPECT_TRUE(inkedAround({100, 296})) << "the thick stroke";
    EXPECT_FALSE(inkedAround({50, 50})) << "and nothing else";
}

TEST(CanvasLayerTest, AfterADragAndAPanTheCanvasShowsWhatAFullRedrawShows)
{
    test::CanvasWindow window(test::mixedDrawing());
    window.appState.setGridEnabled(true);
    const auto matchesFreshCanvas = [&](const char* after) {
        const QImage shown = window.view.grab().toImage();
        CanvasView fresh(window.scene, window.appState, window.history);
        fresh.resize(window.view.size());
        EXPECT_TRUE(samePixels(shown, fresh.grab().toImage())) << after;
    };
    window.view.grab();

    window.gesture({70, 55}, {107, 78});
    EXPECT_DOUBLE_EQ(window.scene.elements()[0].x, 57);
    window.view.grab();
    const qint64 whole = qint64(window.view.width()) * window.view.height();
    EXPECT_GT(area(window.view.elementLayer().lastDrawnRegion()), 0);
    EXPECT_LT(area(window.view.elementLayer().lastDrawnRegion()), whole / 4);
    matchesFreshCanvas("a drag");

    window.appState.setActiveTool(ToolType::hand);
    window.gesture({400, 300}, {371, 322});
    window.view.grab();
    EXPECT_LT(area(window.view.elementLayer().lastDrawnRegion()), whole / 4);
    matchesFreshCanvas("a pan");
}

} // namespace
} // namespace korvel
