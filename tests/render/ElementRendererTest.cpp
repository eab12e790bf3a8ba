/*
 * Draws small elements through ElementRenderer onto a white canvas and probes the pixels: exact
 * colours where the result is fixed, ink counts in a window where rough lines, text or blended
 * edges make single pixels vary. The tests up to the last go through render(), and several change
 * an element between two calls to compare the outcomes. The probed coordinates follow from the
 * element boxes, so moving a box means working out its probes again. The last test sets up its own
 * painter instead, to see what state a draw leaves behind.
 */
#include "render/ElementRenderer.h"

#include "TestElements.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace korvel {
namespace {

using test::element;
using test::inkIn;
using test::isWhite;
using test::linear;

// Draws the elements at `scale` pixels per world unit onto a white canvas.
QImage render(const QList<KorvelElement>& elements, int width = 200, int height = 200, double scale = 1,
    ImageStore* images = nullptr)
{
    QImage image = test::canvas(width, height);
    QPainter painter(&image);
    painter.scale(scale, scale);
    for (const KorvelElement& e : elements)
        ElementRenderer::drawElement(e, painter, images);
    return image;
}

// The box covers x 20 to 180 and y 20 to 140, and the tests that use it probe fixed pixels based
// on those numbers. Zero roughness keeps its edges exact.
KorvelElement filledRect(FillStyle style, const QString& background = "#ff0000")
{
    KorvelElement e = element(ElementType::rectangle, 20, 20, 160, 120);
    e.backgroundColor = background;
    e.fillStyle = style;
    e.roughness = 0;
    return e;
}

TEST(ElementRenderer, SolidFillAndExactStroke)
{
    KorvelElement e = filledRect(FillStyle::solid);
    e.strokeWidth = 6;
    const QImage image = render({e});
    EXPECT_EQ(image.pixel(100, 80), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 80), qRgb(0x1e, 0x1e, 0x1e)); // inside the 6-unit stroke on the left edge
    // Half of a 6-unit stroke centred on the edge reaches 3 units out, to x 17 on the left and y
    // 143 below, so both of these points are clear of it.
    EXPECT_TRUE(isWhite(image, 10, 80));
    EXPECT_TRUE(isWhite(image, 100, 160));
}

TEST(ElementRenderer, TransparentBackgroundFillsNothingWhateverTheStyle)
{
    for (const FillStyle style : allFillStyles()) {
        const QImage image = render({filledRect(style, "transparent")});
        // The window stays 10 units inside each edge, so the outline, which is still drawn, does
        // not count as ink.
        EXPECT_EQ(inkIn(image, QRect(30, 30, 140, 100)), 0) << rawValue(style).toStdString();
    }
}

TEST(ElementRenderer, RoughOutlineWithTheFillOnTheExactOutline)
{
    KorvelElement e = filledRect(FillStyle::solid);
    e.roughness = 1;
    e.strokeColor = "#0000ff";
    const QImage image = render({e});
    EXPECT_EQ(image.pixel(100, 80), qRgb(255, 0, 0));
    // The wobble reaches past the exact corner; the fill does not.
    EXPECT_GT(inkIn(image, QRect(10, 10, 9, 130)) + inkIn(image, QRect(181, 10, 9, 130)), 0);
    // Only pure red is counted, so pixels where the blue stroke blends with white or with the fill
    // do not disturb the result.
    int redOutside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (!QRect(20, 20, 160, 120).contains(x, y) && image.pixel(x, y) == qRgb(255, 0, 0))
                ++redOutside;
    EXPECT_EQ(redOutside, 0);
}

TEST(ElementRenderer, HachureAndCrossHatchDrawStrokeColouredLinesInsideTheShape)
{
    for (const FillStyle style : {FillStyle::hachure, FillStyle::crossHatch}) {
        KorvelElement e = filledRect(style, "#ff0000");
        e.type = ElementType::ellipse;
        e.strokeColor = "#0000ff";
        const QImage image = render({e});
        // The 80 by 60 window is centred on the ellipse and lies well inside it: its corner (60,
        // 50) gives (40/80)² + (30/60)² = 0.5, below 1. Blue found here is therefore hatching and
        // not outline.
        int blue = 0;
        for (int y = 50; y < 110; ++y)
            for (int x = 60; x < 140; ++x)
                blue += qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100 ? 1 : 0;
        EXPECT_GT(blue, 100) << rawValue(style).toStdString();
        // The corners of the box lie outside the ellipse: clipped away.
        EXPECT_EQ(inkIn(image, QRect(22, 22, 20, 15)), 0);
        // The corner of this window nearest the centre, (158, 123), gives (58/80)² + (43/60)² =
        // 1.04, just outside the ellipse.
        EXPECT_EQ(inkIn(image, QRect(158, 123, 20, 15)), 0);
    }
    // Cross-hatch adds the second family.
    const int hachureInk = inkIn(render({filledRect(FillStyle::hachure)}), QRect(30, 30, 140, 100));
    const int crossInk = inkIn(render({filledRect(FillStyle::crossHatch)}), QRect(30, 30, 140, 100));
    // A second family of lines would double the ink if no pixels were shared; asking for one and a
    // half times leaves room for the crossings.
    EXPECT_GT(crossInk, hachureInk * 3 / 2);
}

TEST(ElementRenderer, DotsSitOnTheLatticeInTheFillColour)
{
    KorvelElement e = filledRect(FillStyle::dots, "#00aa00");
    // With the box at the origin, a pixel is simply the world position times 4, so the dot at (10,
    // 10) is found at (40, 40).
    e.x = 0;
    e.y = 0;
    e.width = 40;
    e.height = 40;
    // Without an outline, ink can come only from the dots.
    e.strokeColor = "transparent";
    // Four pixels per unit: each dot is eight pixels across.
    const QImage image = render({e}, 200, 200, 4);
    EXPECT_EQ(image.pixel(40, 40), qRgb(0, 0xaa, 0));   // the dot at (10, 10)
    EXPECT_EQ(image.pixel(120, 80), qRgb(0, 0xaa, 0));  // at (30, 20)
    EXPECT_TRUE(isWhite(image, 60, 60));                 // between dots, at (15, 15)
}

TEST(ElementRenderer, OpacityAppliesToTheWholeElement)
{
    KorvelElement e = filledRect(FillStyle::solid);
    e.opacity = 0.5;
    const QRgb pixel = render({e}).pixel(100, 80);
    // Half-opaque red over white keeps red at 255 and leaves green and blue at 255 × 0.5, about
    // 128. The tolerance of 1 allows for rounding of the alpha.
    EXPECT_EQ(qRed(pixel), 255);
    EXPECT_NEAR(qGreen(pixel), 128, 1);
    EXPECT_NEAR(qBlue(pixel), 128, 1);
}

TEST(ElementRenderer, RotationTurnsAboutTheBoxCentre)
{
    KorvelElement e = element(ElementType::rectangle, 50, 90, 100, 20);
    e.backgroundColor = "#ff0000";
    e.strokeColor = "transparent";
    e.roughness = 0;
    // The box spans x 50 to 150 and y 90 to 110. A quarter turn about (100, 100) makes that x 90
    // to 110 and y 50 to 150, so (100, 140) becomes covered and (140, 100), covered before,
    // becomes bare.
    e.angle = M_PI / 2;
    const QImage image = render({e});
    EXPECT_EQ(image.pixel(100, 140), qRgb(255, 0, 0)); // now upright through (100, 100)
    EXPECT_TRUE(isWhite(image, 140, 100));
}

TEST(ElementRenderer, ImagesComeFromTheStoreOrShowThePlaceholder)
{
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    // The store is handed encoded bytes. PNG is lossless, so the exact blue can be expected back.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blue.save(&buffer, "PNG");
    ImageStore store;
    const auto id = store.addImage(png, "image/png");
    ASSERT_TRUE(id);

    KorvelElement e = element(ElementType::image, 20, 20, 160, 160);
    e.fileId = *id;
    const QImage shown = render({e}, 200, 200, 1, &store);
    EXPECT_EQ(shown.pixel(100, 100), qRgb(0, 0, 255));
    // A point near the lower left corner, besides the centre, shows that the 4 by 4 picture is
    // stretched over the box.
    EXPECT_EQ(shown.pixel(25, 170), qRgb(0, 0, 255));

    e.fileId = QStringLiteral("missing");
    // A store that lacks the id and no store at all must both lead to the placeholder.
    for (ImageStore* images : {&store, static_cast<ImageStore*>(nullptr)}) {
        const QImage placeholder = render({e}, 200, 200, 1, images);
        int gray = 0, blueish = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const QRgb p = placeholder.pixel(x, y);
                // Neutral grey darker than 200 leaves out the white canvas; the blue count would
                // reveal the earlier picture being shown for the wrong id.
                gray += qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) < 200 ? 1 : 0;
                blueish += qBlue(p) > qRed(p) + 50 ? 1 : 0;
            }
        EXPECT_GT(gray, 300);
        EXPECT_EQ(blueish, 0);
    }
}

TEST(ElementRenderer, LockBadgeSitsInsideTheTopRightCorner)
{
    KorvelElement e = element(ElementType::rectangle, 20, 20, 160, 120);
    e.roughness = 0;
    e.strokeWidth = 1;
    // A 14-unit square set 2 units in from the top and right edges: x 164 to 178, y 22 to 36.
    const QRect badge(20 + 160 - 16, 22, 14, 14);
    // The square must be blank before locking, or the ink counted afterwards would prove nothing
    // about the badge.
    EXPECT_EQ(inkIn(render({e}), badge.adjusted(1, 1, -1, -1)), 0);
    e.locked = true;
    EXPECT_GT(inkIn(render({e}), badge), 60);

    // A locked element that draws nothing still shows its badge; a locked
    // selection draws nothing at all.
    KorvelElement empty = linear(ElementType::line, 20, 20, {});
    // The badge is placed from the right edge of the box, so a width of 160 puts it in the same
    // square as for the rectangle.
    empty.width = 160;
    empty.locked = true;
    EXPECT_GT(inkIn(render({empty}), badge), 60);
    KorvelElement selection = element(ElementType::selection, 20, 20, 160, 120);
    selection.locked = true;
    EXPECT_EQ(inkIn(render({selection}), QRect(0, 0, 200, 200)), 0);
}

TEST(ElementRenderer, TextDrawsAtNaturalSizeFromTheTopLeft)
{
    const QImage image = render({test::text(10, 10, "Hello\nWorld", 24)});
    EXPECT_GT(inkIn(image, QRect(10, 10, 60, 30)), 40);  // first line
    EXPECT_GT(inkIn(image, QRect(10, 38, 60, 30)), 40);  // second line below it
    EXPECT_EQ(inkIn(image, QRect(0, 0, 200, 8)), 0);      // nothing above the box
    EXPECT_EQ(inkIn(image, QRect(0, 100, 200, 100)), 0);

    EXPECT_EQ(inkIn(render({test::text(10, 10, "", 24)}), QRect(0, 0, 200, 200)), 0);
    KorvelElement noData = element(ElementType::text, 10, 10, 50, 50);
    EXPECT_EQ(inkIn(render({noData}), QRect(0, 0, 200, 200)), 0);
}

TEST(ElementRenderer, TextAlignsWithinItsBoxWidth)
{
    KorvelElement right = test::text(0, 10, "ab", 24);
    // Widening the box to 200 gives the alignment room to act: the text must leave the left half
    // blank and put ink in the last 50 pixels.
    right.width = 200;
    right.textData->textAlign = TextAlign::right;
    const QImage image = render({right});
    EXPECT_EQ(inkIn(image, QRect(0, 0, 100, 200)), 0);
    EXPECT_GT(inkIn(image, QRect(150, 0, 50, 60)), 20);
}

TEST(ElementRenderer, ArrowsEndInAnOpenChevron)
{
    const QList<ElementPoint> points{{0, 0}, {140, 0}};
    KorvelElement arrow = linear(ElementType::arrow, 20, 100, points);
    arrow.roughness = 0;
    KorvelElement line = arrow;
    line.type = ElementType::line;
    // The wings reach back about 8 units and up and down about 6.
    const QRect wings(145, 90, 12, 20);
    // The tip is at (160, 100), so the upper wing ends near (152, 94), inside this window and
    // clear of the shaft at y 100.
    const QRect aboveWing(149, 92, 6, 4);
    EXPECT_GT(inkIn(render({arrow}), aboveWing), 0);
    // Taking 12 off the height leaves rows 90 to 97, so the line itself is not counted as a wing.
    EXPECT_EQ(inkIn(render({line}), wings.adjusted(0, 0, 0, -12)), 0);
    EXPECT_EQ(inkIn(render({arrow}), QRect(10, 85, 20, 10)), 0); // no head at the start

    // Fewer than two points: nothing, and no head from missing points.
    for (const QList<ElementPoint>& few : {QList<ElementPoint>{}, QList<ElementPoint>{{0, 0}}}) {
        KorvelElement stub = linear(ElementType::arrow, 100, 100, few);
        EXPECT_EQ(inkIn(render({stub}), QRect(0, 0, 200, 200)), 0);
    }
    KorvelElement noData = element(ElementType::arrow, 100, 100, 10, 10);
    EXPECT_EQ(inkIn(render({noData}), QRect(0, 0, 200, 200)), 0);
}

TEST(ElementRenderer, DashedStrokesHaveGapsUnlessTheyHaveNoWidth)
{
    KorvelElement dashed = linear(ElementType::line, 10, 100, {{0, 0}, {180, 0}});
    dashed.roughness = 0;
    dashed.strokeStyle = StrokeStyle::dashed;
    const auto gapsAlong = [](const QImage& image) {
        int gaps = 0;
        // A horizontal line centred on y 100 straddles pixel rows 99 and 100, so a column is a gap
        // only when both are white.
        for (int x = 12; x < 188; ++x)
            gaps += isWhite(image, x, 100) && isWhite(image, x, 99) ? 1 : 0;
        return gaps;
    };
    // Of the 176 columns scanned, 6 in 14 would be about 75 and, for the dots, 4 in 6 about 117.
    // The lower bounds allow for blended dash ends.
    EXPECT_GT(gapsAlong(render({dashed})), 40); // 8 on, 6 off
    dashed.strokeStyle = StrokeStyle::dotted;
    EXPECT_GT(gapsAlong(render({dashed})), 60); // 2 on, 4 off
    // A zero or negative width must still give a visible, unbroken line: no gaps means each
    // scanned column has ink.
    for (const double width : {0.0, -2.0}) {
        dashed.strokeWidth = width;
        EXPECT_EQ(gapsAlong(render({dashed})), 0) << width;
    }
}

TEST(ElementRenderer, FreeDrawStrokesThroughItsPoints)
{
    KorvelElement stroke = linear(ElementType::freedraw, 20, 20, {{0, 0}, {80, 80}, {160, 0}});
    stroke.strokeWidth = 4;
    const QImage image = render({stroke});
    // The points land at (20, 20), (100, 100) and (180, 20). Ink at the middle one shows that the
    // stroke reaches the turn instead of cutting the corner.
    EXPECT_FALSE(isWhite(image, 100, 100));
    EXPECT_FALSE(isWhite(image, 21, 21));
    EXPECT_EQ(inkIn(image, QRect(0, 130, 200, 70)), 0);
}

TEST(ElementRenderer, FramesAreDashedBlueWithTheirLabelAbove)
{
    KorvelElement frame = element(ElementType::frame, 20, 60, 160, 100);
    frame.textData = TextElementData{20, FontFamily::normal, TextAlign::left, "Label"};
    const QImage image = render({frame});
    EXPECT_GT(inkIn(image, QRect(20, 42, 60, 16)), 20);
    // The bottom edge lies at y 60 + 100 = 160. Of its 160 columns, more than 40 blue ones show
    // that a line is there, and fewer than 150 that it is broken.
    int blue = 0;
    for (int x = 20; x < 180; ++x)
        blue += qBlue(image.pixel(x, 160)) > qRed(image.pixel(x, 160)) + 40 ? 1 : 0;
    EXPECT_GT(blue, 40);
    EXPECT_LT(blue, 150);
}

TEST(ElementRenderer, LeavesThePainterAsItFoundIt)
{
    KorvelElement hachured = filledRect(FillStyle::hachure);
    hachured.type = ElementType::ellipse;
    KorvelElement dotted = filledRect(FillStyle::dots);
    dotted.type = ElementType::diamond;
    dotted.strokeStyle = StrokeStyle::dashed;
    KorvelElement wide = linear(ElementType::arrow, 20, 20, {{0, 0}, {80, 80}, {160, 0}});
    wide.strokeWidth = 6;
    KorvelElement frame = element(ElementType::frame, 20, 60, 160, 100);
    frame.textData = TextElementData{20, FontFamily::normal, TextAlign::left, "Label"};
    const QList<KorvelElement> kinds = {filledRect(FillStyle::solid), hachured, dotted,
        linear(ElementType::line, 20, 20, {{0, 0}, {160, 120}}), wide,
        linear(ElementType::freedraw, 20, 20, {{0, 0}, {80, 80}, {160, 0}}), test::text(10, 10, "Hello", 24),
        frame, element(ElementType::image, 20, 20, 160, 120)};
    for (KorvelElement e : kinds)
        for (const bool turnedAndLocked : {false, true}) {
            e.opacity = 0.5;
            // The second pass adds the rotation and the lock badge, which must also leave no trace
            // in the painter.
            e.angle = turnedAndLocked ? 0.4 : 0;
            e.locked = turnedAndLocked;
            QImage image = test::canvas(200, 200);
            QPainter painter(&image);
            // Transform, opacity, pen, brush and clip start away from Qt's defaults, so a painter
            // reset to defaults fails just as one left changed would.
            const QTransform view = QTransform::fromScale(0.9, 0.9).translate(3, 4);
            painter.setTransform(view);
            painter.setOpacity(0.8);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(Qt::red, 3));
            painter.setBrush(Qt::green);
            painter.setClipRect(QRect(10, 10, 150, 150));
            ElementRenderer::drawElement(e, painter, nullptr);
            const std::string kind = rawValue(e.type).toStdString() + (turnedAndLocked ? " turned" : "");
            EXPECT_EQ(painter.worldTransform(), view) << kind;
            EXPECT_EQ(painter.opacity(), 0.8) << kind;
            EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing)) << kind;
            EXPECT_EQ(painter.pen(), QPen(Qt::red, 3)) << kind;
            EXPECT_EQ(painter.brush(), QBrush(Qt::green)) << kind;
            // The clip is reported in logical coordinates, so this match needs the transform
            // restored as well as the clip.
            EXPECT_EQ(painter.clipBoundingRect(), QRectF(10, 10, 150, 150)) << kind;
        }
}

} // namespace
} // namespace korvel
