#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

namespace korvel {

// The hachure lines and dot lattices that fill closed shapes, as data. The
// full patterns follow the look exactly (positions by repeated addition);
// the `...In` variants give only what meets an area, by index, so that a
// huge shape costs what is visible of it and never loops without end.
class FillPattern {
public:
    // Direction of the hachure family and of the cross-hatch's second one.
    static constexpr double kCos45 = 0.7071067811865476;
    static constexpr double kSin45 = 0.7071067811865475;

    static double hachureGap(double strokeWidth);
    static double dotSpacing(double strokeWidth);

    // Number of lines of one family across `box`, or -1 when it is not finite.
    static double hachureLineCount(const QRectF& box, double gap);
    // Every line of one family across `box`, at the angle whose cosine and
    // sine are given; each line spans twice the box's diagonal.
    static QList<QLineF> hachureLines(const QRectF& box, double cosTheta, double sinTheta, double gap);
    // The lines of that family that can meet `area`, at most `limit` of them;
    // nothing when more would be needed.
    static std::optional<QList<QLineF>> hachureLinesIn(
        const QRectF& box, double cosTheta, double sinTheta, double gap, const QRectF& area, qsizetype limit);

    // The parts of the lines that meet `area` (grown by a unit for the line
    // width); lines that miss it are dropped. With a dash period, each kept
    // part starts a whole number of periods from its line's start, so the
    // dashes stay where they were.
    static QList<QLineF> trimmed(const QList<QLineF>& lines, const QRectF& area, double dashPeriod);

    static double dotCount(const QRectF& box, double spacing);
    // Centres of the lattice over `box`, column by column.
    static QList<QPointF> dotCentres(const QRectF& box, double spacing);
    static std::optional<QList<QPointF>> dotCentresIn(
        const QRectF& box, double spacing, const QRectF& area, qsizetype limit);
};

} // namespace korvel
