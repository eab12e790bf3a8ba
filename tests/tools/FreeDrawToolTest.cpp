/*
 * Checks freehand strokes from the first press to the simplified result. The simplification is
 * tested alone, through a table and against a plain recursive version, and then as part of whole
 * gestures. During a gesture the tool appends points to an element in the scene and keeps its box
 * and relative points in step; release simplifies the stroke, fits the box again and selects it.
 * The gesture tests read the element back from the scene after the calls, because that is where
 * the stroke lives.
 */
#include "GestureDriver.h"
#include "tools/FreeDrawTool.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Builds a point list from number pairs so that the tables stay readable.
QList<ElementPoint> points(std::initializer_list<std::pair<double, double>> list)
{
    QList<ElementPoint> result;
    for (const auto& [x, y] : list)
        result.append(ElementPoint{x, y});
    return result;
}

TEST(FreeDrawSimplification, KeepsOnlyPointsFartherThanTheTolerance)
{
    struct Case {
        const char* name;
        QList<ElementPoint> input;
        QList<ElementPoint> expected;
    };
    // With a tolerance of 1.5, a point goes when its distance to the segment is 1.5 or less.
    // Distance is to the segment, not the endless line: (30, 0) lies on the line through (0, 0)
    // and (20, 0) but 10 past its end, so it stays. In the recursive row, (10, 10) splits first;
    // (1, 0.5) is then about 0.35 from the left half's segment and goes, while (15, 0.2) is about
    // 6.5 from the right half's and splits again.
    const Case cases[] = {
        {"NearPointDropped", points({{0, 0}, {10, 1}, {20, 0}}), points({{0, 0}, {20, 0}})},
        {"FarPointKept", points({{0, 0}, {10, 2}, {20, 0}}), points({{0, 0}, {10, 2}, {20, 0}})},
        {"EqualToToleranceDropped", points({{0, 0}, {10, 1.5}, {20, 0}}), points({{0, 0}, {20, 0}})},
        {"TwoPointsUnchanged", points({{0, 0}, {0.1, 0.1}}), points({{0, 0}, {0.1, 0.1}})},
        {"OnePointUnchanged", points({{3, 4}}), points({{3, 4}})},
        {"NoPoints", {}, {}},
        {"ClosedStrokeMeasuresToStart", points({{0, 0}, {5, 5}, {0, 0}}), points({{0, 0}, {5, 5}, {0, 0}})},
        {"BeyondTheEndMeasuresToTheEnd", points({{0, 0}, {30, 0}, {20, 0}}), points({{0, 0}, {30, 0}, {20, 0}})},
        {"SplitsRecursively", points({{0, 0}, {1, 0.5}, {10, 10}, {15, 0.2}, {20, 0}, {25, 0.3}, {30, 0}}),
            points({{0, 0}, {10, 10}, {15, 0.2}, {30, 0}})},
        // Ties go to the first point that reaches the largest distance.
        {"TieSplitsAtTheFirst", points({{0, 0}, {5, 2}, {10, 2}, {15, 0}}), points({{0, 0}, {5, 2}, {15, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FreeDrawTool::douglasPeucker(c.input, 1.5), c.expected);
    }
}

// The textbook recursion, to check that the production version splits the
// same way on arbitrary strokes.
QList<ElementPoint> recursiveReference(const QList<ElementPoint>& p, double tolerance)
{
    // Two points or fewer have nothing between them to drop, which also ends the recursion.
    if (p.size() < 3)
        return p;
    const ElementPoint a = p.first();
    const ElementPoint b = p.last();
    const double dx = b.x - a.x, dy = b.y - a.y, dd = dx * dx + dy * dy;
    // Starts below zero so that even a distance of 0 sets a split index.
    double best = -1;
    qsizetype split = 0;
    for (qsizetype k = 1; k + 1 < p.size(); ++k) {
        double nx = a.x, ny = a.y;
        // When both ends coincide the segment has no length, so the distance is measured to the
        // start and the division by zero is avoided.
        if (dd != 0) {
            const double t = std::clamp(((p[k].x - a.x) * dx + (p[k].y - a.y) * dy) / dd, 0.0, 1.0);
            nx = a.x + t * dx;
            ny = a.y + t * dy;
        }
        const double d = std::hypot(p[k].x - nx, p[k].y - ny);
        // The strict comparison keeps the first of equal distances. With >= the last would win and
        // the two versions would split ties differently.
        if (d > best) {
            best = d;
            split = k;
        }
    }
    if (best <= tolerance)
        return {a, b};
    QList<ElementPoint> left = recursiveReference(p.mid(0, split + 1), tolerance);
    // The split point ends the left half and starts the right one, so one copy is removed before
    // joining.
    left.removeLast();
    return left + recursiveReference(p.mid(split), tolerance);
}

TEST(FreeDrawSimplification, MatchesTheRecursiveFormOnRandomStrokes)
{
    // The fixed seed gives the same strokes on each run, so a failure can be repeated. Steps in x
    // range from -1 to 5, which makes the stroke drift right but sometimes turn back.
    QRandomGenerator random(42);
    for (int stroke = 0; stroke < 20; ++stroke) {
        QList<ElementPoint> input;
        double x = 0, y = 0;
        for (int i = 0; i < 400; ++i) {
            x += random.bounded(6.0) - 1;
            y += random.bounded(6.0) - 3;
            input.append(ElementPoint{x, y});
        }
        EXPECT_EQ(FreeDrawTool::douglasPeucker(input, 1.5), recursiveReference(input, 1.5));
    }
}

TEST(FreeDrawSimplification, MatchesTheRecursiveFormOnADeepSplit)
{
    // Every peak is equally far from the base line, so each step splits off
    // a single point and the splits nest as deep as the stroke is long.
    QList<ElementPoint> zigzag;
    // Odd points sit at height 3, twice the tolerance, and even ones at 0.
    for (int i = 0; i < 5000; ++i)
        zigzag.append(ElementPoint{double(i), i % 2 ? 3.0 : 0.0});
    zigzag.append(ElementPoint{5000, 0});
    const QList<ElementPoint> simplified = FreeDrawTool::douglasPeucker(zigzag, 1.5);
    // Nearly all of the 5001 points must survive, which shows that the input really forces
    // thousands of splits.
    EXPECT_GT(simplified.size(), 4900);
    EXPECT_EQ(simplified, recursiveReference(zigzag, 1.5));
}

TEST(FreeDrawTool, StrokeBoxFollowsItsPoints)
{
    Scene scene;
    AppState appState;
    FreeDrawTool tool;
    tool.mouseDown({100, 100}, scene, appState);
    tool.mouseDragged({90, 95}, scene, appState);
    const KorvelElement& e = scene.elements().first();
    EXPECT_EQ(QPointF(e.x, e.y), QPointF(90, 95));
    // The box's corner moves to the smallest x and y, here (90, 95), so the first point is
    // rewritten from (0, 0) to (10, 5) to stay where it was drawn.
    EXPECT_EQ(e.freeDrawData->points, points({{10, 5}, {0, 0}}));
    EXPECT_EQ(QSizeF(e.width, e.height), QSizeF(10, 5));
    EXPECT_EQ(tool.lastPoint(), QPointF(90, 95));
}

TEST(FreeDrawTool, RecordsOnlyMovesOfAtLeastTheMinimumDistance)
{
    Scene scene;
    AppState appState;
    FreeDrawTool tool;
    tool.mouseDown({0, 0}, scene, appState);
    tool.mouseDragged({1.5, 0}, scene, appState);
    EXPECT_EQ(scene.elements().first().freeDrawData->points.size(), 1);
    tool.mouseDragged({3, 0}, scene, appState);
    EXPECT_EQ(scene.elements().first().freeDrawData->points, points({{0, 0}, {3, 0}}));
    // Back within 2 of the last recorded point: dropped.
    tool.mouseDragged({1.1, 0}, scene, appState);
    // Distance counts from the last recorded point, not the last pointer position: 1.1 and 4.9 are
    // 3.8 apart, but both are 1.9 from the recorded (3, 0).
    tool.mouseDragged({4.9, 0}, scene, appState);
    EXPECT_EQ(scene.elements().first().freeDrawData->points.size(), 2);
    EXPECT_EQ(tool.lastPoint(), QPointF(3, 0));
}

TEST(FreeDrawTool, ReleaseSimplifiesRenormalisesAndSelects)
{
    Scene scene;
    AppState appState;
    appState.setActiveTool(ToolType::freedraw);
    FreeDrawTool tool;
    tool.mouseDown({10, 0}, scene, appState);
    tool.mouseDragged({10, 5}, scene, appState);
    tool.mouseDragged({9, 7}, scene, appState);
    tool.mouseDragged({10, 14}, scene, appState);
    {
        const KorvelElement& e = scene.elements().first();
        EXPECT_EQ(QPointF(e.x, e.y), QPointF(9, 0));
        // Points are offsets from x = 9, the leftmost one, so the others have x = 1.
        EXPECT_EQ(e.freeDrawData->points, points({{1, 0}, {1, 5}, {0, 7}, {1, 14}}));
    }
    // Copied before the release, which clears the tool's id.
    const QString id = *tool.elementId();
    // The release position is far away on purpose: it must not become a point. (9, 7) is 1 from
    // the segment between the ends and goes, and with it the reason for the box to start at 9.
    tool.mouseUp({500, 500}, scene, appState);

    // The leftmost point fell to the simplification, so the box moved right.
    const KorvelElement& e = scene.elements().first();
    EXPECT_EQ(QPointF(e.x, e.y), QPointF(10, 0));
    EXPECT_EQ(e.freeDrawData->points, points({{0, 0}, {0, 14}}));
    EXPECT_EQ(QSizeF(e.width, e.height), QSizeF(0, 14));
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{id});
    EXPECT_EQ(appState.activeTool(), ToolType::freedraw);
    EXPECT_FALSE(tool.elementId());
}

TEST(FreeDrawTool, ClickLeavesASelectedOnePointStrokeStyledFromTheEditor)
{
    Scene scene;
    AppState appState;
    // The values all differ from those a stroke should end with where the tool ignores the editor:
    // background, fill, stroke style and roughness. Colour, width and opacity are taken over, with
    // opacity 40 becoming 0.4.
    appState.setStrokeColor(QStringLiteral("#123456"));
    appState.setStrokeWidth(6);
    appState.setOpacity(40);
    appState.setBackgroundColor(QStringLiteral("#abcdef"));
    appState.setFillStyle(FillStyle::hachure);
    appState.setStrokeStyle(StrokeStyle::dashed);
    appState.setRoughness(2);
    FreeDrawTool tool;
    runGesture(tool, scene, appState, {7, 8}, {}, {7, 8});
    ASSERT_EQ(scene.elements().size(), 1);
    const KorvelElement& e = scene.elements().first();
    EXPECT_EQ(e.type, ElementType::freedraw);
    EXPECT_EQ(QRectF(e.x, e.y, e.width, e.height), QRectF(7, 8, 0, 0));
    EXPECT_EQ(e.freeDrawData->points, points({{0, 0}}));
    EXPECT_TRUE(e.freeDrawData->pressures.isEmpty());
    EXPECT_TRUE(e.freeDrawData->simulatePressure);
    EXPECT_EQ(e.strokeColor, QStringLiteral("#123456"));
    EXPECT_EQ(e.strokeWidth, 6);
    EXPECT_DOUBLE_EQ(e.opacity, 0.4);
    EXPECT_EQ(e.backgroundColor, QStringLiteral("transparent"));
    EXPECT_EQ(e.fillStyle, FillStyle::solid);
    EXPECT_EQ(e.strokeStyle, StrokeStyle::solid);
    EXPECT_EQ(e.roughness, 1);
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{e.id});
}

TEST(FreeDrawTool, GestureWithoutPressOrStrokeDoesNothing)
{
    Scene scene;
    AppState appState;
    FreeDrawTool idle;
    idle.mouseDragged({5, 5}, scene, appState);
    idle.mouseUp({5, 5}, scene, appState);
    EXPECT_TRUE(scene.elements().isEmpty());

    FreeDrawTool tool;
    tool.mouseDown({0, 0}, scene, appState);
    // Empties the scene in mid-gesture. The later calls must cope with the missing element and
    // select nothing.
    scene.setElements({});
    tool.mouseDragged({50, 50}, scene, appState);
    tool.mouseUp({50, 50}, scene, appState);
    EXPECT_TRUE(scene.elements().isEmpty());
    EXPECT_TRUE(appState.selectedElementIds().isEmpty());
}

TEST(FreeDrawTool, OverflowingPointIsNotRecorded)
{
    Scene scene;
    AppState appState;
    FreeDrawTool tool;
    tool.mouseDown({-1.5e308, 0}, scene, appState);
    // The distance from -1.5e308 to 1.5e308 is 3e308, beyond the largest double, so the offset
    // would be infinite. The point is dropped and the position and width stay as they were.
    tool.mouseDragged({1.5e308, 0}, scene, appState);
    const KorvelElement& e = scene.elements().first();
    EXPECT_EQ(e.freeDrawData->points, points({{0, 0}}));
    EXPECT_EQ(e.x, -1.5e308);
    EXPECT_EQ(e.width, 0);
}

} // namespace
} // namespace korvel
