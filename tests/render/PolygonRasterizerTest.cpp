#include "render/PolygonRasterizer.h"

#include "TestElements.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace korvel {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 100;

QPainterPath polygon(const QList<QPointF>& corners)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF(corners));
    path.closeSubpath();
    return path;
}

// Small discs on a lattice, as a dotted fill keeps them, one cut straight
// through as at the outline.
QPainterPath dots()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (double x = 14.3; x < 100; x += 7.5)
        for (double y = 12.6; y < 80; y += 7.5) {
            QPolygonF disc;
            for (int i = 0; i < 8; ++i)
                disc.append(QPointF(x + 1.2 * std::cos(M_PI * i / 4), y + 1.2 * std::sin(M_PI * i / 4)));
            path.addPolygon(disc);
            path.closeSubpath();
        }
    path.addPolygon(QPolygonF({{104, 50}, {106, 50}, {106, 52}}));
    path.closeSubpath();
    return path;
}

struct Case {
    const char* name;
    QPainterPath polygons;
    QTransform transform;
    QColor color = Qt::black;
    double opacity = 1;
};

std::vector<Case> cases()
{
    QPainterPath curved;
    curved.addEllipse(QRectF(10.4, 8.7, 90.2, 70.9));
    QPainterPath ellipse;
    ellipse.addPolygon(curved.toFillPolygon());
    return {
        {"rectangle on fractional pixels", polygon({{10.3, 12.6}, {97.8, 12.6}, {97.8, 71.2}, {10.3, 71.2}}), {}},
        {"diamond", polygon({{55, 5}, {105, 48}, {55, 91}, {5, 48}}), {}, QColor("#2f9e44")},
        {"ellipse as a polygon", ellipse, {}},
        {"dots", dots(), QTransform::fromScale(1.1, 1.1)},
        {"turned, scaled and translucent", polygon({{20, 20}, {80, 25}, {70, 60}, {25, 55}}),
            QTransform().translate(60, -20).rotate(37).scale(1.3, 1.3), QColor(200, 40, 90, 150), 0.6},
        {"wound the other way", polygon({{10.5, 10.5}, {10.5, 80.2}, {90.7, 80.2}, {90.7, 10.5}}),
            QTransform::fromTranslate(0.37, 0.81)},
    };
}

void fill(QPainter& painter, const Case& c)
{
    PolygonRasterizer::Polygons polygons(painter.worldTransform());
    polygons.add(c.polygons);
    PolygonRasterizer::fill(painter, polygons, c.color);
}

QImage drawn(const Case& c, const std::function<void(QPainter&)>& draw)
{
    return test::painted(kWidth, kHeight, c.transform, c.opacity, draw);
}

// The fill is Qt's own fill of the polygons, to a few steps of
// antialiasing.
TEST(PolygonRasterizer, FillsWhatQtFills)
{
    for (const Case& c : cases()) {
        const QImage expected = drawn(c, [&](QPainter& p) { p.fillPath(c.polygons, c.color); });
        const QImage actual = drawn(c, [&](QPainter& p) { fill(p, c); });
        EXPECT_GT(test::inkIn(actual, actual.rect()), 0) << c.name;
        EXPECT_LE(test::largestChannelDifference(actual, expected), 8) << c.name;
    }
}

// Drawn in bands of rows, each its own clipped picture with the transform
// moved by the rows above, as the scene's bands and partial redraws draw,
// the picture is exactly the one drawn whole.
TEST(PolygonRasterizer, BandsDrawExactlyTheWhole)
{
    for (const Case& c : cases()) {
        const QImage whole = drawn(c, [&](QPainter& p) { fill(p, c); });
        const QImage pieced = test::paintedInBands(kWidth, kHeight, c.transform, c.opacity,
            {0, 23, 24, 61, 70, kHeight}, 47, [&](QPainter& p, int) { fill(p, c); });
        EXPECT_EQ(test::largestChannelDifference(pieced, whole), 0) << c.name;
    }
}

// Polygons laid in moved, without a path, fill exactly as the path of them
// does: a dot moved to each point of a lattice, a piece already closed back
// to its first point, and one left open.
TEST(PolygonRasterizer, PolygonsAddedWithoutAPathFillAsTheirPath)
{
    QPolygonF disc;
    for (int i = 0; i < 8; ++i)
        disc.append(QPointF(1.2 * std::cos(M_PI * i / 4), 1.2 * std::sin(M_PI * i / 4)));
    const QPolygonF closed({{104, 50}, {106, 50}, {106, 52}, {104, 50}});
    const QPolygonF open({{8.2, 90.1}, {14.7, 88.3}, {11.9, 95.6}});
    struct Moved {
        QPolygonF polygon;
        QPointF offset;
    };
    std::vector<Moved> moved;
    for (double x = 14.3; x < 100; x += 7.5)
        for (double y = 12.6; y < 80; y += 7.5)
            moved.push_back({disc, QPointF(x, y)});
    moved.push_back({closed, QPointF()});
    moved.push_back({open, QPointF(0.4, -0.3)});
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const Moved& m : moved) {
        path.addPolygon(m.polygon.translated(m.offset));
        path.closeSubpath();
    }
    for (const QTransform& transform :
        {QTransform(), QTransform::fromScale(0.17, 0.17), QTransform().translate(30, -10).rotate(29).scale(0.9, 0.9)}) {
        const auto fillFrom = [&](bool direct) {
            return test::painted(kWidth, kHeight, transform, 1, [&](QPainter& p) {
                PolygonRasterizer::Polygons polygons(p.worldTransform());
                if (direct)
                    for (const Moved& m : moved)
                        polygons.addClosed(m.polygon, m.offset);
                else
                    polygons.add(path);
                PolygonRasterizer::fill(p, polygons, Qt::black);
            });
        };
        const QImage direct = fillFrom(true);
        EXPECT_GT(test::inkIn(direct, direct.rect()), 0) << transform.m11();
        EXPECT_EQ(test::largestChannelDifference(direct, fillFrom(false)), 0) << transform.m11();
    }
}

TEST(PolygonRasterizer, ChangesNothingOutsideTheClip)
{
    const Case c = cases()[0];
    const QRect clip(30, 25, 40, 30);
    QImage image = test::canvas(kWidth, kHeight);
    {
        QPainter painter(&image);
        painter.setClipRect(clip);
        fill(painter, c);
    }
    QImage outside = image;
    QPainter(&outside).fillRect(clip, Qt::white);
    EXPECT_EQ(test::inkIn(image, clip), clip.width() * clip.height());
    EXPECT_EQ(test::inkIn(outside, outside.rect()), 0);
}

// Only polygons small on the device are taken: a big one costs less in
// Qt's solid spans, and one of numbers that are not finite has no pixels.
TEST(PolygonRasterizer, TakesOnlySmallPolygons)
{
    const QPainterPath square = polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const struct {
        const char* name;
        QPainterPath path;
        QTransform transform;
        bool fits;
    } table[] = {
        {"a hundred pixels square", square, {}, true},
        {"zoomed in past the bound", square, QTransform::fromScale(2, 2), false},
        {"infinite", polygon({{0, 0}, {INFINITY, 0}, {0, 10}}), {}, false},
        {"many small dots", dots(), {}, true},
    };
    for (const auto& row : table) {
        PolygonRasterizer::Polygons polygons(row.transform);
        polygons.add(row.path);
        EXPECT_EQ(polygons.fits(), row.fits) << row.name;
    }
}

} // namespace
} // namespace korvel
