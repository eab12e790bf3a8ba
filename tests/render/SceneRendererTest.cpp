#include "render/ElementRenderer.h"
#include "render/SceneRenderer.h"

#include "render/CurveFlattener.h"
#include "render/RenderCache.h"
#include "render/StrokePen.h"

#include "TestElements.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::element;
using test::linear;

QList<KorvelElement> mixedDrawing()
{
    QList<KorvelElement> elements;
    int i = 0;
    for (const ElementType type : {ElementType::rectangle, ElementType::diamond, ElementType::ellipse}) {
        for (const FillStyle fill : allFillStyles()) {
            KorvelElement e = element(type, 20 + 70 * (i % 6), 15 + 55 * (i / 6), 90, 70);
            e.seed = 100 + i;
            e.fillStyle = fill;
            e.backgroundColor = "#a5d8ff";
            e.strokeStyle = allStrokeStyles()[i % 3];
            e.angle = i % 4 == 0 ? 0.3 : 0;
            e.opacity = i % 5 == 0 ? 0.5 : 1;
            e.locked = i % 7 == 0;
            elements.append(e);
            ++i;
        }
    }
    KorvelElement arrow = linear(ElementType::arrow, 30, 200, {{0, 0}, {200, 30}, {380, -150}});
    arrow.strokeColor = "#e03131";
    elements.append(arrow);
    elements.append(linear(ElementType::freedraw, 300, 20, {{0, 0}, {30, 60}, {60, 10}, {90, 80}}));
    elements.append(test::text(150, 100, "Across the bands\nsecond line", 24));
    return elements;
}

// Drawing in bands on several threads gives the picture that drawing the
// elements one after another does: the same geometry and dashes, with at
// most a rounding step of antialiasing where Qt picks another rasterizer for
// a path cut by a band's edge.
TEST(SceneRenderer, BandsOnThreadsMatchDrawingInOrder)
{
    const QList<KorvelElement> elements = mixedDrawing();
    const QTransform transform = QTransform::fromScale(1.5, 1.5);
    QImage expected = test::canvas(640, 420);
    {
        QPainter painter(&expected);
        painter.setTransform(transform);
        for (const KorvelElement& e : elements)
            ElementRenderer::drawElement(e, painter, nullptr);
    }
    for (const int bands : {1, 3, 8}) {
        QImage banded = test::canvas(640, 420);
        SceneRenderer::render(banded, elements, transform, nullptr, bands);
        EXPECT_LE(test::largestChannelDifference(banded, expected), 8) << bands << " bands";
    }
}

// Bands are cut by the work their rows hold and moved to rows few elements
// cross: a busy strip of dotted shapes over a sparse stretch of outlines and
// text, with cuts falling in the busy rows or several in one row, still
// leaves no row undrawn or drawn twice.
TEST(SceneRenderer, UnevenWorkCutAnywhereDrawsTheWholePicture)
{
    QList<KorvelElement> elements;
    for (int i = 0; i < 40; ++i) {
        KorvelElement e = element(i % 2 ? ElementType::ellipse : ElementType::rectangle, 10 + (i % 10) * 45,
            10 + (i / 10) * 12, 60, 30);
        e.seed = 500 + i;
        e.fillStyle = FillStyle::dots;
        e.backgroundColor = "#a5d8ff";
        elements.append(e);
    }
    for (int i = 0; i < 6; ++i) {
        KorvelElement e = element(ElementType::diamond, 20 + i * 70, 150 + (i % 2) * 90, 60, 70);
        e.seed = 600 + i;
        elements.append(e);
    }
    elements.append(test::text(40, 330, "Sparse rows below", 20));
    const QTransform transform = QTransform::fromScale(1.2, 1.2);
    QImage whole = test::canvas(560, 430);
    SceneRenderer::render(whole, elements, transform, nullptr, 1);
    for (const int bands : {2, 5, 8, 64}) {
        QImage banded = test::canvas(560, 430);
        SceneRenderer::render(banded, elements, transform, nullptr, bands);
        EXPECT_LE(test::largestChannelDifference(banded, whole), 8) << bands << " bands";
    }
}

TEST(SceneRenderer, SkipsWhatLiesOutsideAndLeavesTheBackground)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(10, 20, 30));
    KorvelElement far = element(ElementType::rectangle, 500, 500, 50, 50);
    far.backgroundColor = "#ff0000";
    SceneRenderer::render(image, {far}, QTransform(), nullptr);
    EXPECT_EQ(image.pixel(50, 50), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(99, 99), qRgb(10, 20, 30));
}

} // namespace
} // namespace korvel

namespace korvel {
namespace {

// Elements whose cached shapes (hachured, cross-hatched, dotted, dashed and
// text) each reach across several narrow bands, so several threads draw one
// shape at once, round after round: every round gives the picture one band
// alone gives. Run under the
// thread and address sanitizers this is where a band touching shared data
// shows.
TEST(SceneRenderer, BandsSharingShapesDrawTheSamePictureEveryRound)
{
    RenderCache cache;
    QList<KorvelElement> elements;
    for (int i = 0; i < 60; ++i) {
        KorvelElement e = element(i % 3 == 0 ? ElementType::ellipse : ElementType::rectangle, 10 + (i % 10) * 60,
            10 + (i / 10) * 65, 80, 90);
        e.fillStyle = allFillStyles()[i % 4];
        e.strokeStyle = allStrokeStyles()[i % 3];
        e.backgroundColor = "#a5d8ff";
        elements.append(e);
        elements.append(test::text(12 + (i % 10) * 60, 30 + (i / 10) * 65, "shared\ntext", 16));
    }
    KorvelElement dashed = linear(ElementType::arrow, 5, 5, {{0, 0}, {600, 380}, {20, 390}});
    dashed.strokeStyle = StrokeStyle::dashed;
    elements.append(dashed);
    // Strokes long enough to be cut to each band.
    QList<ElementPoint> zigzag;
    for (int i = 0; i < 1500; ++i)
        zigzag.append({20 + (i % 300) * 2.0, 20 + (i / 300) * 80.0 + (i % 2) * 3});
    KorvelElement longLine = linear(ElementType::line, 0, 0, zigzag);
    longLine.strokeStyle = StrokeStyle::dashed;
    elements.append(longLine);
    elements.append(linear(ElementType::freedraw, 3, 0, zigzag));
    const QTransform transform = QTransform::fromScale(1.1, 1.1);
    QImage single = test::canvas(680, 440);
    SceneRenderer::render(single, elements, transform, nullptr, 1, cache);
    for (int round = 0; round < 4; ++round) {
        QImage banded = test::canvas(680, 440);
        SceneRenderer::render(banded, elements, transform, nullptr, 24, cache);
        EXPECT_LE(test::largestChannelDifference(banded, single), 8) << "round " << round;
    }
}

// Pens of a device pixel or less, zoomed out: drawn in any number of bands,
// each line comes out pixel for pixel as drawn whole, where Qt's hairlines
// start afresh wherever a band cuts them; and they lay down about the ink
// of Qt's own one-pixel lines.
TEST(SceneRenderer, ThinPensDrawTheSamePixelsInAnyBands)
{
    QList<KorvelElement> elements;
    for (int i = 0; i < 24; ++i) {
        const ElementType type = std::array{ElementType::rectangle, ElementType::diamond, ElementType::ellipse,
            ElementType::line, ElementType::arrow, ElementType::freedraw}[i % 6];
        KorvelElement e = type == ElementType::line || type == ElementType::arrow || type == ElementType::freedraw
            ? linear(type, 20 + (i % 6) * 150, 20 + (i / 6) * 140, {{0, 0}, {60, 90}, {130, 20}, {40, 120}})
            : element(type, 20 + (i % 6) * 150, 20 + (i / 6) * 140, 120, 100);
        e.seed = 300 + i;
        e.strokeWidth = i % 2 ? 1 : 2;
        e.strokeStyle = allStrokeStyles()[i % 3];
        elements.append(e);
    }
    const QTransform transform = QTransform::fromScale(0.45, 0.45).translate(3.3, 1.7);
    QImage whole = test::canvas(420, 270);
    SceneRenderer::render(whole, elements, transform, nullptr, 1);
    for (const int bands : {3, 7, 20}) {
        QImage banded = test::canvas(420, 270);
        SceneRenderer::render(banded, elements, transform, nullptr, bands);
        EXPECT_EQ(test::largestChannelDifference(banded, whole), 0) << bands << " bands";
    }
    QImage hairlines = test::canvas(420, 270);
    {
        QPainter painter(&hairlines);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(transform);
        const double tolerance = CurveFlattener::toleranceFor(std::sqrt(2 * 0.45 * 0.45));
        for (const KorvelElement& e : elements) {
            const auto shape = RenderCache::shared().shape(e);
            painter.save();
            painter.translate(e.x, e.y);
            const QPen pen = StrokePen::make(ElementRenderer::colorFromHex(e.strokeColor), e.strokeWidth);
            painter.strokePath(shape->flatStroke(tolerance, QRectF(-1e4, -1e4, 2e4, 2e4), 1), pen);
            if (shape->arrowhead)
                painter.strokePath(shape->flatArrowhead(tolerance), pen);
            painter.restore();
        }
    }
    const int ink = test::inkIn(hairlines, hairlines.rect());
    EXPECT_GT(ink, 2000);
    EXPECT_NEAR(test::inkIn(whole, whole.rect()), ink, ink / 10);
}

// Hachured and cross-hatched fills, their lines solid, dashed and dotted,
// some turned, each cut by the edges of several bands, which share its
// lines: every band count gives the picture one band gives, where each
// element makes its own lines. Each element has its own pattern and
// colour, so lines handed to the wrong element would show.
TEST(SceneRenderer, FillsSharedByTheBandsCuttingThemDrawAsWhole)
{
    QList<KorvelElement> elements;
    for (int i = 0; i < 12; ++i) {
        KorvelElement e = element(std::array{ElementType::rectangle, ElementType::ellipse, ElementType::diamond}[i % 3],
            15 + (i % 4) * 110, 10 + (i / 4) * 120, 100 + (i % 3) * 10, 110 - (i % 2) * 20);
        e.seed = 700 + i;
        e.fillStyle = i % 2 ? FillStyle::crossHatch : FillStyle::hachure;
        e.strokeStyle = allStrokeStyles()[i % 3];
        e.strokeWidth = std::array{1.0, 2.0, 4.0}[i % 3];
        e.strokeColor = std::array{"#1e1e1e", "#e03131", "#2f9e44", "#1971c2"}[i % 4];
        e.backgroundColor = "#ffec99";
        e.angle = i % 5 == 0 ? 0.4 : 0;
        elements.append(e);
    }
    const QTransform transform = QTransform::fromScale(1.3, 1.3).translate(0.4, 0.7);
    RenderCache cache;
    QImage whole = test::canvas(600, 480);
    SceneRenderer::render(whole, elements, transform, nullptr, 1, cache);
    EXPECT_GT(test::inkIn(whole, whole.rect()), 10000);
    for (const int bands : {2, 5, 13, 40}) {
        QImage banded = test::canvas(600, 480);
        SceneRenderer::render(banded, elements, transform, nullptr, bands, cache);
        EXPECT_EQ(test::largestChannelDifference(banded, whole), 0) << bands << " bands";
    }
}

// Scribbles of thousands of points, dashed: cut to each band and, wide,
// drawn tile by tile, their dashes stay where drawing the whole stroke at
// once puts them, rough or exact, in any number of bands.
TEST(SceneRenderer, LongDashedStrokesCutAcrossBandsDrawAsTheWhole)
{
    QList<ElementPoint> walk;
    for (int i = 0; i < 7000; ++i)
        walk.append({300 + 250 * std::sin(i * 0.0021) + 9 * std::sin(i * 0.7),
            200 + 160 * std::sin(i * 0.0033) + 9 * std::cos(i * 0.9)});
    for (const qint64 roughness : {qint64(0), qint64(1)}) {
        KorvelElement arrow = linear(ElementType::arrow, 0, 0, walk);
        arrow.roughness = roughness;
        // Wider than a pixel: Qt's hairlines step their antialiasing afresh
        // where a band's edge cuts them. Rough, the stroke has enough points
        // to be drawn in tiles.
        arrow.strokeWidth = 1.5;
        arrow.strokeStyle = StrokeStyle::dashed;
        const QTransform transform = QTransform::fromScale(1.2, 1.2);
        RenderCache cache;
        const auto shape = cache.shape(arrow);
        const double tolerance = CurveFlattener::toleranceFor(std::sqrt(2 * 1.2 * 1.2));
        ASSERT_TRUE(shape->strokeIsDashed(tolerance));
        QImage whole = test::canvas(720, 480);
        {
            QPainter painter(&whole);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(transform);
            const QPen pen = StrokePen::make(ElementRenderer::colorFromHex(arrow.strokeColor), arrow.strokeWidth);
            painter.strokePath(shape->flatStroke(tolerance, QRectF(-1e4, -1e4, 2e4, 2e4), 1), pen);
            painter.strokePath(shape->flatArrowhead(tolerance), pen);
        }
        QImage solid = test::canvas(720, 480);
        KorvelElement undashed = arrow;
        undashed.strokeStyle = StrokeStyle::solid;
        SceneRenderer::render(solid, {undashed}, transform, nullptr, 1, cache);
        EXPECT_GT(test::largestChannelDifference(whole, solid), 100) << roughness;
        for (const int bands : {1, 5, 24}) {
            QImage banded = test::canvas(720, 480);
            SceneRenderer::render(banded, {arrow}, transform, nullptr, bands, cache);
            EXPECT_LE(test::largestChannelDifference(banded, whole), 8) << roughness << ", " << bands << " bands";
        }
    }
}

} // namespace
} // namespace korvel
