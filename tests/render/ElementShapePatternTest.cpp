#include "TestElements.h"

#include "render/ConvexOutline.h"
#include "render/ElementShape.h"
#include "render/FillPattern.h"
#include "render/RenderCache.h"
#include "render/RoughRenderer.h"
#include "render/StrokePen.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// The outline a pattern is cut to, worked out here from the element alone.
ConvexOutline outlineOf(const KorvelElement& e)
{
    const QRectF box(0, 0, e.width, e.height);
    if (e.type == ElementType::ellipse)
        return ConvexOutline::ellipse(box);
    if (e.type == ElementType::rectangle)
        return ConvexOutline::polygon(QPolygonF(box));
    return ConvexOutline::polygon(QPolygonF({QPointF(e.width * 0.5, 0), QPointF(e.width, e.height * 0.5),
        QPointF(e.width * 0.5, e.height), QPointF(0, e.height * 0.5), QPointF(e.width * 0.5, 0)}));
}

// Every line of one family cut to the outline and into the element's dashes.
QList<QLineF> expectedFamily(const KorvelElement& e, double sinTheta)
{
    const QList<double> dashes = StrokePen::dashLengths(e.strokeStyle, e.strokeWidth);
    const double dash = dashes.size() == 2 ? dashes[0] : 0;
    const double gap = FillPattern::hachureGap(e.strokeWidth);
    const QRectF box(0, 0, e.width, e.height);
    return outlineOf(e)
        .clippedLines(FillPattern::hachureLines(box, FillPattern::kCos45, sinTheta, gap), dash,
            dash > 0 ? dashes[1] : 0, ElementShape::kKeptPieces)
        .value();
}

KorvelElement patterned(ElementType type, FillStyle fill, StrokeStyle stroke)
{
    KorvelElement e = test::element(type, 30, 40, 170, 110);
    e.fillStyle = fill;
    e.strokeStyle = stroke;
    e.strokeWidth = 1;
    e.backgroundColor = QStringLiteral("#ff0000");
    return e;
}

const ElementType kClosed[] = {ElementType::rectangle, ElementType::diamond, ElementType::ellipse};
const StrokeStyle kStrokes[] = {StrokeStyle::solid, StrokeStyle::dashed, StrokeStyle::dotted};

} // namespace

// Hachure is made on each draw rather than kept: every call, and every copy
// of the shape, gives exactly the lines and dashes cut to the outline.
TEST(ElementShapePattern, HachureComesCutToTheOutlineAndIntoDashesOnEveryCall)
{
    for (const ElementType type : kClosed)
        for (const StrokeStyle stroke : kStrokes)
            for (const FillStyle fill : {FillStyle::hachure, FillStyle::crossHatch}) {
                const KorvelElement e = patterned(type, fill, stroke);
                const ElementShape shape = ElementShape::build(e);
                const std::string label = rawValue(type).toStdString() + " " + rawValue(stroke).toStdString() + " "
                    + rawValue(fill).toStdString();
                ASSERT_TRUE(shape.fillKept) << label;
                const QList<QLineF> first = expectedFamily(e, FillPattern::kSin45);
                const QList<QLineF> second
                    = fill == FillStyle::crossHatch ? expectedFamily(e, -FillPattern::kSin45) : QList<QLineF>();
                ASSERT_FALSE(first.isEmpty()) << label;
                EXPECT_EQ(shape.hachureLines(), first) << label;
                EXPECT_EQ(shape.hachureLines(), first) << label;
                EXPECT_EQ(shape.crossHatchLines(), second) << label;
                const ElementShape copy(shape);
                EXPECT_EQ(copy.hachureLines(), first) << label;
                EXPECT_EQ(copy.crossHatchLines(), second) << label;
                // A dashed family has more pieces than lines.
                if (stroke != StrokeStyle::solid) {
                    EXPECT_GT(first.size(), expectedFamily(patterned(type, fill, StrokeStyle::solid), FillPattern::kSin45).size())
                        << label;
                }
            }
}

// Dots crossing the outline are kept by their centres and cut when drawn:
// each lattice dot is either inside whole or an edge dot, and the cut pieces
// lie within the outline.
TEST(ElementShapePattern, DotsSplitIntoWholeOnesAndEdgePiecesCutToTheOutline)
{
    for (const ElementType type : kClosed) {
        const KorvelElement e = patterned(type, FillStyle::dots, StrokeStyle::solid);
        const ElementShape shape = ElementShape::build(e);
        const std::string label = rawValue(type).toStdString();
        ASSERT_TRUE(shape.fillKept) << label;
        const QList<QPointF> lattice
            = FillPattern::dotCentres(QRectF(0, 0, e.width, e.height), FillPattern::dotSpacing(e.strokeWidth));
        EXPECT_EQ(shape.dotCentres().size() + shape.dotEdgeCentres().size(), lattice.size()) << label;
        EXPECT_FALSE(shape.dotEdgeCentres().isEmpty()) << label;
        const ConvexOutline outline = outlineOf(e);
        for (const QPointF& c : shape.dotCentres())
            EXPECT_TRUE(lattice.contains(c) && outline.contains(c)) << label;
        const QList<QPolygonF> pieces = shape.dotPieces();
        EXPECT_LE(pieces.size(), shape.dotEdgeCentres().size()) << label;
        EXPECT_FALSE(pieces.isEmpty()) << label;
        for (const QPolygonF& piece : pieces) {
            EXPECT_GT(piece.size(), 2) << label;
            for (const QPointF& corner : piece) {
                // On or inside the outline, within rounding.
                const QRectF box(0, 0, e.width, e.height);
                EXPECT_TRUE(box.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(corner)) << label;
            }
        }
        EXPECT_EQ(ElementShape(shape).dotPieces(), pieces) << label;
    }
}

// Wide-pen outlines are kept only up to a bound over all shapes; beyond it
// each draw makes the same outline afresh.
TEST(ElementShapePattern, KeptWidePenOutlinesStayWithinTheirBound)
{
    // Shapes other tests left in the shared cache hold none afterwards.
    RenderCache::shared().clear();
    const qsizetype before = ElementShape::keptOutlineBytes();
    const QPen pen = StrokePen::make(Qt::black, 4);
    std::vector<ElementShape> shapes;
    shapes.reserve(4000);
    for (int i = 0; i < 4000; ++i) {
        KorvelElement e = test::element(ElementType::ellipse, 0, 0, 100 + i % 50, 80);
        e.seed = i + 1;
        e.strokeWidth = 4;
        shapes.push_back(ElementShape::build(e));
    }
    for (const ElementShape& shape : shapes) {
        const QPainterPath first = shape.flatStrokeOutline(0.1, pen);
        const QPainterPath again = shape.flatStrokeOutline(0.1, pen);
        ASSERT_EQ(first, again);
        ASSERT_LE(ElementShape::keptOutlineBytes(), ElementShape::kKeptOutlineBytes);
    }
    EXPECT_GT(ElementShape::keptOutlineBytes() - before, ElementShape::kKeptOutlineBytes / 2);
    // Outlines a shape lets go of free their share.
    shapes.clear();
    EXPECT_EQ(ElementShape::keptOutlineBytes(), before);
}

// A closed shape's rough outline is made afresh from its inputs rather than
// kept: it is exactly the generator's strokes, and the exact outline when
// the shape is not rough.
TEST(ElementShapePattern, ClosedOutlinesAreTheGeneratorsStrokes)
{
    for (const ElementType type : kClosed)
        for (const qint64 roughness : {0, 1, 2}) {
            KorvelElement e = test::element(type, 30, 40, 170, 110);
            e.roughness = roughness;
            e.strokeWidth = 3;
            const ElementShape shape = ElementShape::build(e);
            const QRectF box(0, 0, e.width, e.height);
            QPainterPath expected;
            if (roughness == 0) {
                expected = shape.fillOutline();
            } else {
                const RoughPath rough = type == ElementType::rectangle
                    ? RoughRenderer::roughRect(box, e.seed, double(roughness), e.strokeWidth)
                    : type == ElementType::diamond ? RoughRenderer::roughDiamond(box, e.seed, double(roughness), e.strokeWidth)
                                                   : RoughRenderer::roughEllipse(box, e.seed, double(roughness), e.strokeWidth);
                for (const RoughCommand& c : rough)
                    c.kind == RoughCommand::Kind::move ? expected.moveTo(c.to) : expected.quadTo(c.control, c.to);
            }
            const std::string label = rawValue(type).toStdString() + " " + std::to_string(roughness);
            const QPainterPath outline = shape.outline();
            ASSERT_EQ(outline.elementCount(), expected.elementCount()) << label;
            for (int i = 0; i < outline.elementCount(); ++i)
                ASSERT_EQ(QPointF(outline.elementAt(i)), QPointF(expected.elementAt(i))) << label << " " << i;
            EXPECT_EQ(ElementShape(shape).outline(), outline) << label;
        }
}
