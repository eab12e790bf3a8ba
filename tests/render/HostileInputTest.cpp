/*
 * Draws and exports elements whose numbers are huge, tiny, infinite or NaN, and checks that the
 * work stays bounded. The drawing tests go through one helper, which sets a view on a small canvas
 * and hands the element to the renderer, and the last test goes through the PNG and SVG exporters
 * instead. Some tests count the inked pixels that come back. Others pass as soon as the calls
 * return, so a hang or a crash is the failure they look for.
 */
#include "render/ElementRenderer.h"
#include "render/ElementShape.h"
#include "render/PNGExporter.h"
#include "render/SVGExporter.h"

#include "TestElements.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <limits>

namespace korvel {
namespace {

using test::element;
using test::linear;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Draws onto a small canvas, looking at the world around (x, y) at `zoom`.
QImage renderAround(const KorvelElement& e, double x, double y, double zoom)
{
    QImage image = test::canvas(160, 120);
    QPainter painter(&image);
    // The painter applies the later call first: a point is moved by (-x, -y), then scaled. World
    // point (x, y) so lands on the canvas's top left pixel, and at zoom 1 the view spans x to x +
    // 160.
    painter.scale(zoom, zoom);
    painter.translate(-x, -y);
    ElementRenderer::drawElement(e, painter, nullptr);
    return image;
}

// Shapes far larger than anything on screen: each draw finishes and draws
// only what the view shows, and the kept shape stays small.
TEST(HostileInput, HugeFilledShapesDrawOnlyTheVisiblePart)
{
    for (const FillStyle style : {FillStyle::hachure, FillStyle::crossHatch, FillStyle::dots}) {
        for (const StrokeStyle stroke : {StrokeStyle::solid, StrokeStyle::dashed}) {
            KorvelElement e = element(ElementType::rectangle, 0, 0, 1e7, 1e7);
            e.fillStyle = style;
            e.strokeStyle = stroke;
            e.backgroundColor = "#ff0000";
            e.strokeColor = "#0000ff";
            const ElementShape shape = ElementShape::build(e);
            // The fill must not be stored with the shape. At a gap of 8 the hachure of this box
            // would be about 1.8 million lines.
            EXPECT_FALSE(shape.fillKept);
            EXPECT_LT(shape.cost(), 1000);
            // The view sits at the middle of the box, millions of units from its outline, so the
            // ink found is the fill's.
            const QImage near = renderAround(e, 5e6, 5e6, 1);
            EXPECT_GT(test::inkIn(near, near.rect()), 100) << rawValue(style).toStdString();
            // Zoomed far out the pattern is far below a pixel: drawn as a tint.
            const QImage far = renderAround(e, 0, 0, 1e-4);
            // At this zoom the box is 1000 pixels wide and covers the canvas. The rectangle looked
            // at starts 20 pixels in, clear of the outline along the left and top edges.
            EXPECT_GT(test::inkIn(far, QRect(20, 20, 100, 80)), 1000) << rawValue(style).toStdString();
        }
    }
}

TEST(HostileInput, AstronomicalSizesFinish)
{
    // Near 5e16 neighbouring doubles are 8 apart, so a loop adding a small step to a coordinate
    // may never move on. At the largest double, the diagonal of the box overflows to infinity
    // while its sides are still finite.
    for (const double size : {1e17, 1e300, std::numeric_limits<double>::max()}) {
        for (const ElementType type : {ElementType::rectangle, ElementType::ellipse, ElementType::diamond}) {
            for (const FillStyle style : allFillStyles()) {
                // Centring the box on the origin keeps its corners finite at each size and puts
                // its middle in both views.
                KorvelElement e = element(type, -size / 2, -size / 2, size, size);
                e.fillStyle = style;
                e.backgroundColor = "#ff0000";
                e.strokeStyle = StrokeStyle::dotted;
                renderAround(e, 0, 0, 1);
                renderAround(e, 0, 0, 1e-300);
            }
        }
    }
    SUCCEED();
}

TEST(HostileInput, NonFiniteNumbersDrawNothing)
{
    KorvelElement base = element(ElementType::rectangle, 10, 10, 100, 80);
    base.backgroundColor = "#ff0000";
    base.fillStyle = FillStyle::hachure;
    base.locked = true;
    QList<KorvelElement> cases;
    for (const double bad : {kNaN, kInf, -kInf}) {
        // Each case starts again from the good base, so just one number is bad at a time.
        KorvelElement e = base;
        e.x = bad;
        cases.append(e);
        e = base;
        e.height = bad;
        cases.append(e);
        e = base;
        e.angle = bad;
        cases.append(e);
        e = base;
        e.strokeWidth = bad;
        cases.append(e);
        KorvelElement line = linear(ElementType::arrow, 10, 10, {{0, 0}, {bad, 50}});
        cases.append(line);
        // The first two points are good, yet they must not be drawn either: one bad point rules
        // out the whole element.
        KorvelElement freehand = linear(ElementType::freedraw, 10, 10, {{0, 0}, {20, 20}, {50, bad}});
        cases.append(freehand);
        KorvelElement words = test::text(10, 10, "hello", bad);
        cases.append(words);
    }
    for (const KorvelElement& e : cases) {
        const QImage image = renderAround(e, 0, 0, 1);
        EXPECT_EQ(test::inkIn(image, image.rect()), 0) << rawValue(e.type).toStdString();
        EXPECT_TRUE(SVGExporter::svgElement(e).isEmpty());
    }
}

TEST(HostileInput, ExtremeStrokesAndTextFinish)
{
    KorvelElement wide = element(ElementType::rectangle, 10, 10, 100, 80);
    wide.strokeWidth = 1e6;
    wide.strokeStyle = StrokeStyle::dashed;
    renderAround(wide, 0, 0, 1);
    // The copy keeps the dashed stroke, so dashes are tried on a pen of almost no width as well.
    KorvelElement thin = wide;
    thin.strokeWidth = 1e-9;
    thin.fillStyle = FillStyle::crossHatch;
    thin.backgroundColor = "#ff0000";
    renderAround(thin, 0, 0, 1);
    KorvelElement bigText = test::text(0, 0, "Big", 1e9);
    renderAround(bigText, 3e8, 3e8, 1);
    const QImage image = renderAround(bigText, 0, 0, 1e-7); // a hundred pixels high
    EXPECT_GT(test::inkIn(image, image.rect()), 100);
    // One very long line followed by 2000 empty ones strains both the width and the number of
    // lines.
    KorvelElement longText = test::text(0, 0, QString(200000, u'x') + QString(2000, u'\n'), 12);
    renderAround(longText, 0, 0, 1);
    SUCCEED();
}

TEST(HostileInput, ExportsOfHostileDrawingsAreBounded)
{
    KorvelElement a = element(ElementType::rectangle, -1e7, -1e7, 10, 10);
    KorvelElement b = element(ElementType::rectangle, 1e7, 1e7, 10, 10);
    KorvelElement huge = element(ElementType::ellipse, 0, 0, 1e7, 1e7);
    huge.fillStyle = FillStyle::dots;
    huge.backgroundColor = "#ff0000";
    // Drawn smaller, within the image bounds, rather than at scale 2.
    const auto image = PNGExporter::renderImage({a, b, huge}, 2, 20, Qt::white, nullptr);
    ASSERT_TRUE(image);
    EXPECT_LE(image->width(), PNGExporter::kMaxSide);
    EXPECT_LE(image->height(), PNGExporter::kMaxSide);
    // EXPECT_LE lets the test run on after a side that is too long, so the product is taken in 64
    // bits to keep it from overflowing.
    EXPECT_LE(qint64(image->width()) * image->height(), PNGExporter::kMaxPixels);
    const QString svg = SVGExporter::exportImage({a, b, huge}, 20);
    // At a spacing of 10 the ellipse's box has about 1e12 lattice points, so the dots cannot have
    // been written out one to a line.
    EXPECT_EQ(svg.count(u'\n'), 4);
}

} // namespace
} // namespace korvel
