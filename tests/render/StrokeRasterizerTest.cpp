#include "render/StrokeRasterizer.h"

#include "render/StrokePen.h"

#include "TestElements.h"

#include <QPainter>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace korvel {
namespace {

QPainterPath polyline(const QList<QPointF>& points)
{
    QPainterPath path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

QPainterPath scribble(int count)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> step(-9, 9);
    QList<QPointF> points{{100, 80}};
    for (int i = 1; i < count; ++i)
        points.append(QPointF(std::clamp(points.last().x() + step(random), 10.0, 190.0),
            std::clamp(points.last().y() + step(random), 10.0, 150.0)));
    return polyline(points);
}

// A spiral of `count` points, turns apart by several stroke widths.
QPainterPath spiral(int count)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        const double angle = t * 12 * 2 * M_PI;
        points.append(QPointF(100, 80) + (6 + 68 * t) * QPointF(std::cos(angle), std::sin(angle)));
    }
    return polyline(points);
}

struct Case {
    const char* name;
    QPainterPath path;
    double width;
    QColor color;
    QTransform transform;
    double opacity = 1;
};

std::vector<Case> cases()
{
    QPainterPath subpaths = polyline({{20, 20}, {80, 30}, {140, 25}});
    subpaths.addPath(polyline({{30, 120}, {60, 60}, {90, 120}, {120, 60}}));
    return {
        {"one slanted piece", polyline({{12.3, 20.7}, {170.2, 133.9}}), 6, Qt::black, {}},
        {"right angles", polyline({{20, 20}, {160, 20}, {160, 130}, {40, 130}, {40, 50}, {120, 50}}), 9, Qt::black, {}},
        {"gentle bends", polyline({{10, 100}, {50, 90}, {90, 95}, {130, 70}, {170, 80}}), 12, QColor("#1971c2"), {}},
        // Turns sharper than the limit of 10 fall back to a bevel; a little
        // wider, to a long miter.
        {"sharp turns beyond the limit", polyline({{20, 40}, {180, 50}, {20, 60}}), 5, Qt::black, {}},
        {"sharp turns within the limit", polyline({{20, 40}, {180, 70}, {20, 100}}), 5, Qt::black, {}},
        {"subpaths", subpaths, 4, QColor("#e03131"), {}},
        {"self-crossing scribble", scribble(400), 3, Qt::black, {}},
        {"rotated, scaled and translucent", scribble(120), 2.5, QColor(20, 120, 40, 160),
            QTransform().translate(100, -30).rotate(31).scale(0.9, 0.9), 0.6},
        // Past the outlines a thread keeps, the rest are outlined where drawn.
        {"more pieces than are kept outlined", spiral(6000), 1.5, Qt::black, {}},
    };
}

QImage drawn(const Case& c, const std::function<void(QPainter&)>& stroke)
{
    return test::painted(200, 160, c.transform, c.opacity, stroke);
}

// The case's path stroked through the painter's transform, changing only
// `device`.
void stroke(QPainter& p, const Case& c, const QRect& device)
{
    StrokeRasterizer::Polyline line(p.worldTransform());
    line.add(c.path);
    StrokeRasterizer::stroke(p, line, c.width, c.color, 10, device);
}

// The rasterizer's picture is the one Qt strokes with the element pen, to a
// few steps of antialiasing.
TEST(StrokeRasterizer, DrawsWhatQtStrokes)
{
    for (const Case& c : cases()) {
        const QImage expected = drawn(c, [&](QPainter& p) { p.strokePath(c.path, StrokePen::make(c.color, c.width)); });
        const QImage actual = drawn(c, [&](QPainter& p) {
            ASSERT_TRUE(StrokeRasterizer::canDraw(p));
            stroke(p, c, QRect(0, 0, 200, 160));
        });
        EXPECT_GT(test::inkIn(actual, actual.rect()), 0) << c.name;
        EXPECT_LE(test::largestChannelDifference(actual, expected), 8) << c.name;
    }
}

// Drawn tile by tile, each tile limited to its own pixels, the stroke is the
// one drawn whole, and nothing outside a tile changes.
TEST(StrokeRasterizer, TilesDrawTheWhole)
{
    const Case c = cases()[6];
    const auto strokeIn = [&](const QRect& device) {
        return [&, device](QPainter& p) { stroke(p, c, device); };
    };
    const QImage whole = drawn(c, strokeIn(QRect(0, 0, 200, 160)));
    const QImage left = drawn(c, strokeIn(QRect(0, 0, 77, 160)));
    EXPECT_EQ(test::inkIn(left, QRect(77, 0, 123, 160)), 0);
    QImage tiled = test::canvas(200, 160);
    {
        QPainter painter(&tiled);
        for (const QRect& tile : {QRect(0, 0, 77, 101), QRect(77, 0, 123, 101), QRect(0, 101, 200, 59)})
            strokeIn(tile)(painter);
    }
    EXPECT_GT(test::inkIn(whole, whole.rect()), 0);
    EXPECT_LE(test::largestChannelDifference(tiled, whole), 1);
}

// Drawn in bands of rows, each its own clipped picture with the transform
// moved by the rows above and only its own pixels asked for, as an element
// is drawn in the scene's bands, every stroke is exactly the one drawn whole.
TEST(StrokeRasterizer, BandsOfRowsDrawExactlyTheWhole)
{
    for (const Case& c : cases()) {
        const QImage whole = drawn(c, [&](QPainter& p) { stroke(p, c, QRect(0, 0, 200, 160)); });
        const QImage pieced = test::paintedInBands(200, 160, c.transform, c.opacity, {0, 37, 38, 101, 160}, 91,
            [&](QPainter& p, int rows) { stroke(p, c, QRect(0, 0, 200, rows)); });
        EXPECT_GT(test::inkIn(whole, whole.rect()), 0) << c.name;
        EXPECT_EQ(test::largestChannelDifference(pieced, whole), 0) << c.name;
    }
}

TEST(StrokeRasterizer, DrawsOnlyWhereCirclesStayCircles)
{
    const struct {
        QTransform transform;
        bool drawable;
    } table[] = {
        {QTransform(), true},
        {QTransform().rotate(40).scale(3, 3).translate(5, 9), true},
        {QTransform().scale(-2, 2), true},
        {QTransform().scale(2, 1), false},
        {QTransform().shear(0.3, 0), false},
        {QTransform().scale(0, 0), false},
    };
    QImage image = test::canvas(10, 10);
    QPainter painter(&image);
    for (const auto& row : table) {
        painter.setTransform(row.transform);
        EXPECT_EQ(StrokeRasterizer::canDraw(painter), row.drawable) << &row - table;
    }
}

} // namespace
} // namespace korvel
