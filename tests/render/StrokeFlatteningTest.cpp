#include "render/CurveFlattener.h"
#include "render/DashSplitter.h"
#include "render/ElementRenderer.h"
#include "render/ElementShape.h"
#include "render/RoughRenderer.h"
#include "render/StrokePen.h"
#include "render/WideStroke.h"

#include "TestElements.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace korvel {
namespace {

QPointF cubicAt(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

double distanceToPolyline(QPointF p, const QPolygonF& line)
{
    double best = INFINITY;
    for (int i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1];
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double t = len2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
        const QPointF q = a + t * ab;
        best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
    }
    return best;
}

TEST(CurveFlattener, PolylinesStayWithinTheTolerance)
{
    const QPointF p0(0, 0), p1(30, 120), p2(90, -80), p3(120, 10);
    QPainterPath curve;
    curve.moveTo(p0);
    curve.cubicTo(p1, p2, p3);
    for (const double tolerance : {1.0, 0.2, 0.1}) {
        const QPolygonF flat = CurveFlattener::flatten(curve, tolerance).toSubpathPolygons().value(0);
        ASSERT_GE(flat.size(), 2);
        EXPECT_EQ(flat.first(), p0);
        EXPECT_EQ(flat.last(), p3);
        for (int i = 0; i <= 200; ++i)
            ASSERT_LE(distanceToPolyline(cubicAt(p0, p1, p2, p3, i / 200.0), flat), tolerance) << tolerance;
    }
    // Straight pieces stay as they are.
    QPainterPath lines;
    lines.moveTo(1, 2);
    lines.lineTo(3, 4);
    lines.lineTo(5, 0);
    EXPECT_EQ(CurveFlattener::flatten(lines, 0.1), lines);
}

TEST(CurveFlattener, PiecesAreBoundedAndToleranceFollowsTheScale)
{
    EXPECT_EQ(CurveFlattener::pieces({0, 0}, {1e9, 1e9}, {-1e9, 1e9}, {0, 1}, 0.001), CurveFlattener::kMostPieces);
    EXPECT_EQ(CurveFlattener::pieces({0, 0}, {1, 0}, {2, 0}, {3, 0}, 0.1), 1);
    EXPECT_EQ(CurveFlattener::pieces({0, 0}, {NAN, 0}, {2, 0}, {3, 0}, 0.1), 1);
    for (const double scale : {0.1, 0.37, 1.0, 2.0, 5.0, 10.0}) {
        const double tolerance = CurveFlattener::toleranceFor(scale);
        EXPECT_LT(tolerance * scale, 0.25) << scale;
        EXPECT_GT(tolerance * scale, 0.09) << scale;
    }
    // Nearby zooms share one tolerance, so their polylines are reused.
    EXPECT_EQ(CurveFlattener::toleranceFor(1.1), CurveFlattener::toleranceFor(1.9));
}

TEST(WideStroke, ClippingKeepsThePolygonInsideTheRectangle)
{
    const QPolygonF triangle{{-50, 50}, {150, 50}, {50, -150}};
    const QPolygonF cut = WideStroke::clipped(triangle, QRectF(0, 0, 100, 100));
    ASSERT_GE(cut.size(), 3);
    for (const QPointF& p : cut) {
        EXPECT_GE(p.x(), 0);
        EXPECT_LE(p.x(), 100);
        EXPECT_GE(p.y(), 0);
        EXPECT_LE(p.y(), 100);
    }
    EXPECT_TRUE(WideStroke::clipped(triangle, QRectF(500, 500, 10, 10)).isEmpty());
}

TEST(WideStroke, OutlinedStrokesMatchQtsOwn)
{
    const QPainterPath path = CurveFlattener::flatten(
        RoughRenderer::toPainterPath(RoughRenderer::roughRect(QRectF(80, 60, 140, 90), 5, 2, 4)), 0.1);
    for (const StrokeStyle style : {StrokeStyle::solid, StrokeStyle::dashed}) {
        // Wider than the outlining threshold at a device scale of 4.
        const QPen pen = StrokePen::make(QColor(30, 30, 30), 300, StrokePen::dashLengths(style, 300));
        QImage qt = test::canvas(300, 220);
        QImage ours = qt;
        {
            QPainter painter(&qt);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.strokePath(path, pen);
        }
        {
            QPainter painter(&ours);
            painter.setRenderHint(QPainter::Antialiasing);
            WideStroke::stroke(painter, path, pen, 4, [] { return QRectF(0, 0, 300, 220); });
        }
        EXPECT_EQ(qt, ours) << rawValue(style).toStdString();
        EXPECT_GT(test::inkIn(ours, ours.rect()), 1000);
    }
}

// A pen wider than a device pixel is outlined once per tolerance and the
// outline filled: the pixels are those of Qt stroking the same polyline,
// rotated or not, dashed or solid, and a second draw (from the kept outline)
// repeats them.
TEST(ElementShape, KeptStrokeOutlinesDrawWhatQtsStrokeDraws)
{
    KorvelElement rectangle = test::element(ElementType::rectangle, 20, 15, 140, 90);
    rectangle.roughness = 2;
    rectangle.strokeWidth = 4;
    KorvelElement dashed = test::element(ElementType::ellipse, 30, 20, 120, 80);
    dashed.strokeStyle = StrokeStyle::dashed;
    KorvelElement arrow = test::linear(ElementType::arrow, 10, 20, {{0, 0}, {120, 40}, {60, 110}});
    arrow.strokeWidth = 3;
    KorvelElement freehand = test::linear(ElementType::freedraw, 10, 20, {{0, 0}, {30, 60}, {60, 10}, {150, 90}});
    freehand.strokeWidth = 2.5;
    const QList<QTransform> transforms{QTransform::fromScale(1.5, 1.5),
        QTransform::fromScale(3, 3) * QTransform().rotate(17), QTransform::fromScale(0.8, 0.8)};
    for (const KorvelElement& e : {rectangle, dashed, arrow, freehand}) {
        const ElementShape shape = ElementShape::build(e);
        for (const QTransform& transform : transforms) {
            const double tolerance = CurveFlattener::toleranceFor(transform.m11() + transform.m12());
            const QPen pen = StrokePen::make(
                QColor(30, 30, 30), e.strokeWidth, shape.strokeIsDashed(tolerance) ? QList<double>() : shape.dashes);
            QImage qt = test::canvas(520, 400);
            QImage ours = qt;
            {
                QPainter painter(&qt);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setTransform(transform);
                painter.strokePath(shape.flatStroke(tolerance, QRectF(0, 0, 520, 400), 50), pen);
            }
            QImage again = ours;
            for (QImage* image : {&ours, &again}) {
                QPainter painter(image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setTransform(transform);
                painter.fillPath(shape.flatStrokeOutline(tolerance, pen), pen.brush());
            }
            EXPECT_LE(test::largestChannelDifference(ours, qt), 1) << rawValue(e.type).toStdString();
            EXPECT_EQ(ours, again);
            EXPECT_GT(test::inkIn(ours, ours.rect()), 300);
        }
    }
}

// A line is traced straight into its polyline, never through a painter path
// of the whole: where no points merge, the polyline is the painter path of
// its curves, flattened, each point kept within a sixteenth of the tolerance
// (a float's rounding where that is enough, exact elsewhere). Lines far out
// or millions of units long keep their points as precisely at a zoom of 5.
TEST(ElementShape, TracedStrokesAreTheirOutlinesFlattened)
{
    const QList<ElementPoint> points{{0, 0}, {120, 40}, {60, 130}, {200, 90}, {260, 10}};
    KorvelElement exact = test::linear(ElementType::line, 10, 20, points);
    exact.roughness = 0;
    KorvelElement rough = test::linear(ElementType::arrow, 10, 20, points);
    rough.roughness = 2;
    rough.strokeWidth = 3;
    KorvelElement freehand = test::linear(ElementType::freedraw, 10, 20, points);
    KorvelElement twoPoints = test::linear(ElementType::freedraw, 10, 20, {{0, 0}, {50, 50}});
    KorvelElement rectangle = test::element(ElementType::rectangle, 10, 20, 140, 90);
    rectangle.roughness = 1;
    KorvelElement farOut = test::linear(ElementType::line, 1e7, -1e7, {{0.3, 0.1}, {40.7, 3.3}, {80.1, -20.9}});
    farOut.roughness = 0;
    KorvelElement long1 = test::linear(ElementType::line, 0, 0, {{0.3, 0.1}, {1e7 + 0.37, 2.9}, {3e5 + 0.11, 0.43}});
    long1.roughness = 0;
    KorvelElement long2 = test::linear(ElementType::line, 5, 5, {{-2e5 - 0.71, 0.1}, {0.37, 2.9}});
    long2.roughness = 0;
    const double zoomOf5 = CurveFlattener::toleranceFor(5);
    for (const KorvelElement& e : {exact, rough, freehand, twoPoints, rectangle, farOut, long1, long2}) {
        const ElementShape shape = ElementShape::build(e);
        const QPainterPath outline = shape.outline();
        ASSERT_GT(outline.elementCount(), 1) << rawValue(e.type).toStdString();
        for (const double tolerance : {0.4, 0.05, zoomOf5}) {
            const QPainterPath flat = shape.flatStroke(tolerance, QRectF(-1e8, -1e8, 2e8, 2e8), 1);
            const QPainterPath expected = CurveFlattener::flatten(outline, tolerance);
            ASSERT_EQ(flat.elementCount(), expected.elementCount()) << rawValue(e.type).toStdString();
            for (int i = 0; i < flat.elementCount(); ++i) {
                ASSERT_EQ(flat.elementAt(i).type, expected.elementAt(i).type) << i;
                const QPointF moved = QPointF(flat.elementAt(i)) - QPointF(expected.elementAt(i));
                ASSERT_LE(std::hypot(moved.x(), moved.y()), tolerance / 16) << i << " at " << tolerance;
            }
        }
    }
}

// A dense line merges to the device's resolution and still draws what its
// exact points draw: the same ink, each pixel within a fraction of a
// pixel's antialiasing.
TEST(ElementShape, AReducedLongLineDrawsLikeItsExactPoints)
{
    QList<ElementPoint> points;
    for (int i = 0; i < 30000; ++i)
        points.append({i * 0.01, 40 * std::sin(i * 0.0007) + 2 * std::sin(i * 0.02)});
    KorvelElement line = test::linear(ElementType::line, 10, 60, points);
    line.roughness = 0;
    line.strokeWidth = 2;
    const ElementShape shape = ElementShape::build(line);
    const QTransform scale = QTransform::fromScale(1.5, 1.5);
    QImage reduced = test::canvas(500, 200);
    {
        QPainter painter(&reduced);
        painter.setTransform(scale);
        ElementRenderer::drawElement(line, shape, painter, nullptr);
    }
    QImage exact = test::canvas(500, 200);
    {
        QPainter painter(&exact);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(scale);
        // A shape lies about its element's corner.
        painter.translate(line.x, line.y);
        painter.strokePath(shape.outline(), StrokePen::make(ElementRenderer::colorFromHex(line.strokeColor), 2));
    }
    const int ink = test::inkIn(exact, exact.rect());
    EXPECT_GT(ink, 1500);
    EXPECT_NEAR(test::inkIn(reduced, reduced.rect()), ink, ink / 50);
    EXPECT_LE(test::largestChannelDifference(reduced, exact), 96);
}

} // namespace
} // namespace korvel

namespace korvel {
namespace {

TEST(DashSplitter, CutsEachSubpathIntoDashesFromItsStart)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.lineTo(10, 10); // a dash runs round the corner
    path.moveTo(0, 50);
    path.lineTo(5, 50);
    const auto dashed = DashSplitter::split(path, 8, 6, 100);
    ASSERT_TRUE(dashed);
    const QList<QPolygonF> dashes = dashed->toSubpathPolygons();
    // First subpath (length 20): [0, 8] and [14, 20]; second starts afresh: [0, 5].
    ASSERT_EQ(dashes.size(), 3);
    EXPECT_EQ(dashes[0], QPolygonF({{0, 0}, {8, 0}}));
    EXPECT_EQ(dashes[1], QPolygonF({{10, 4}, {10, 10}}));
    EXPECT_EQ(dashes[2], QPolygonF({{0, 50}, {5, 50}}));

    QPainterPath corner;
    corner.moveTo(0, 0);
    corner.lineTo(6, 0);
    corner.lineTo(6, 6);
    const QList<QPolygonF> bent = DashSplitter::split(corner, 10, 5, 100)->toSubpathPolygons();
    ASSERT_EQ(bent.size(), 1);
    EXPECT_EQ(bent[0], QPolygonF({{0, 0}, {6, 0}, {6, 4}}));
}

TEST(DashSplitter, RefusesEmptyOrEndlessPatterns)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(1e6, 0);
    EXPECT_FALSE(DashSplitter::split(path, 0, 5, 100));
    EXPECT_FALSE(DashSplitter::split(path, 5, 0, 100));
    EXPECT_FALSE(DashSplitter::split(path, 1, 1, 1000));
}

// Points closer together than the tolerance merge: a stroke of a hundred
// thousand points a thousandth of a unit apart keeps about one per half
// unit, its ends included (each within a sixteenth of the tolerance).
TEST(ElementShape, StrokePointsMergeToTheTolerance)
{
    QList<ElementPoint> points;
    for (int i = 0; i < 100000; ++i)
        points.append({i * 0.001, std::sin(i * 0.0001)});
    points.append({50, 40});
    const KorvelElement line = test::linear(ElementType::line, 0, 0, points);
    KorvelElement exact = line;
    exact.roughness = 0;
    const ElementShape shape = ElementShape::build(exact);
    const QPainterPath flat = shape.flatStroke(0.5, QRectF(-100, -100, 300, 300), 1);
    EXPECT_LT(flat.elementCount(), 400);
    EXPECT_LE(QLineF(flat.elementAt(0), QPointF(0, 0)).length(), 0.5 / 16);
    EXPECT_LE(QLineF(flat.elementAt(flat.elementCount() - 1), QPointF(50, 40)).length(), 0.5 / 16);
}

// A long stroke is cut to the area drawn: far pieces are left out, and what
// is kept goes on unbroken through the area.
TEST(ElementShape, LongStrokesAreCutToTheAreaDrawn)
{
    QList<ElementPoint> points;
    for (int i = 0; i < 20000; ++i)
        points.append({i * 1.0, (i % 2) * 3.0});
    KorvelElement line = test::linear(ElementType::line, 0, 0, points);
    line.roughness = 0;
    const ElementShape shape = ElementShape::build(line);
    const QPainterPath cut = shape.flatStroke(0.1, QRectF(1000, -10, 50, 20), 2);
    EXPECT_GT(cut.elementCount(), 50);
    EXPECT_LT(cut.elementCount(), 60);
    const QRectF reach = cut.boundingRect();
    EXPECT_LE(reach.left(), 998);
    EXPECT_GE(reach.right(), 1052);
    EXPECT_GT(reach.left(), 990);
    EXPECT_LT(reach.right(), 1060);
    int moves = 0;
    for (int i = 0; i < cut.elementCount(); ++i)
        moves += cut.elementAt(i).isMoveTo();
    EXPECT_EQ(moves, 1);
}

} // namespace
} // namespace korvel
