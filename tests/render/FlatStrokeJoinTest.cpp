#include "render/ElementShape.h"
#include "render/FlatStroke.h"

#include "TestElements.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace korvel {
namespace {

// What a stroke hands to its sink, point for point.
struct Recording {
    std::vector<std::pair<char, QPointF>> calls;
    void moveTo(QPointF p) { calls.emplace_back('M', p); }
    void lineTo(QPointF p) { calls.emplace_back('L', p); }
};

const QRectF kEverywhere(-1e6, -1e6, 2e6, 2e6);

std::vector<std::pair<char, QPointF>> traced(const FlatStroke& stroke)
{
    Recording sink;
    stroke.trace(kEverywhere, 1, sink);
    return sink.calls;
}

using Build = std::function<void(FlatStroke&)>;

// Subpaths of every kind a rough line makes, and ones that add nothing past
// their first point, which the next subpath replaces: where a piece ends on
// one of those the join must replace it too.
std::vector<Build> subpaths()
{
    std::vector<Build> result;
    for (int i = 0; i < 12; ++i) {
        const QPointF at(i * 7.0, (i % 3) * 5.0);
        if (i % 4 == 1) {
            result.push_back([at](FlatStroke& s) {
                s.moveTo(at);
                s.quadTo(at, at);
            });
        } else if (i % 4 == 3) {
            result.push_back([at](FlatStroke& s) { s.moveTo(at); });
        } else {
            result.push_back([at](FlatStroke& s) {
                s.moveTo(at);
                s.quadTo(at + QPointF(3, 9), at + QPointF(6, 0.01));
                s.lineTo(at + QPointF(6.02, 0));
                s.lineTo(at + QPointF(9, 2));
            });
        }
    }
    return result;
}

// Builds subpaths from ... to - 1 into a stroke of their own.
FlatStroke piece(const std::vector<Build>& all, std::size_t from, std::size_t to)
{
    FlatStroke stroke(0.05);
    for (std::size_t i = from; i < to; ++i)
        all[i](stroke);
    return stroke;
}

TEST(FlatStrokeJoin, PiecesJoinToTheStrokeBuiltWhole)
{
    const std::vector<Build> all = subpaths();
    const QList<double> dashes{4, 3};
    for (const QList<double>& pattern : {QList<double>(), dashes}) {
        FlatStroke whole = piece(all, 0, all.size());
        whole.finish(pattern, 1000);
        ASSERT_EQ(whole.isDashed(), !pattern.isEmpty());
        const auto expected = traced(whole);
        // Every way of cutting the subpaths in three, empty pieces included.
        for (std::size_t a = 0; a <= all.size(); ++a) {
            for (std::size_t b = a; b <= all.size(); ++b) {
                FlatStroke joined = piece(all, 0, a);
                joined.append(piece(all, a, b));
                joined.append(piece(all, b, all.size()));
                joined.finish(pattern, 1000);
                EXPECT_EQ(joined.pointCount(), whole.pointCount()) << a << ", " << b;
                EXPECT_EQ(traced(joined), expected) << a << ", " << b;
            }
        }
    }
}

// A rough line long enough to be flattened on several threads has the very
// points of one flattened on one: its outline, flattened as it comes.
TEST(FlatStrokeJoin, LongRoughLinesFlattenAsWhole)
{
    QList<ElementPoint> points;
    for (int i = 0; i < 70000; ++i)
        points.append({i * 0.7, 30 * std::sin(i * 0.01) + (i % 5)});
    for (const StrokeStyle style : {StrokeStyle::solid, StrokeStyle::dashed}) {
        KorvelElement line = test::linear(ElementType::arrow, 0, 0, points);
        line.roughness = 2;
        line.strokeStyle = style;
        const ElementShape shape = ElementShape::build(line);
        FlatStroke expected(0.25);
        expected.addPath(shape.outline());
        expected.finish(shape.dashes, ElementShape::kStrokeDashes);
        const auto flat = shape.flatStrokePieces(0.25);
        EXPECT_EQ(flat->isDashed(), style == StrokeStyle::dashed);
        EXPECT_EQ(flat->pointCount(), expected.pointCount());
        EXPECT_TRUE(traced(*flat) == traced(expected)) << rawValue(style).toStdString();
    }
}

} // namespace
} // namespace korvel
