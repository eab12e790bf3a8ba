/*
 * Builds a repeatable pseudo-random drawing. One generator with a fixed seed feeds every choice in
 * sequence, so adding, removing or reordering a draw changes what all later ones give. The area is
 * sized from the count first; each element then gets its kind and geometry, and after that the
 * style settings common to all kinds.
 */
#pragma once

#include "document/KorvelElement.h"

#include <QList>
#include <QRectF>
#include <cmath>
#include <random>

namespace korvel::bench {

// A busy whiteboard of `count` elements, the same for the same count: shapes
// in every fill and stroke style, lines and arrows, free-hand strokes and
// texts, spread over an area of the screen's shape that grows with the count.
struct GeneratedDrawing {
    QList<KorvelElement> elements;
    QRectF area;
};

// Needs a count of at least 31: with 30 the area is only about 118 high, and the range for y would
// end below its start.
inline GeneratedDrawing generateDrawing(int count)
{
    // The C++ standard fixes this engine's numbers but not those of the distributions, so another
    // standard library may give another drawing for the same count.
    std::mt19937_64 random(20240601);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };

    GeneratedDrawing drawing;
    // The square root keeps the density even: 10000 elements get 3840 by 2160, and 40000 get 7680
    // by 4320, four times the area.
    const double scale = std::sqrt(count / 10000.0);
    drawing.area = QRectF(0, 0, 3840 * scale, 2160 * scale);
    const QList<QString> strokes{"#1e1e1e", "#e03131", "#2f9e44", "#1971c2", "#f08c00"};
    const QList<QString> fills{"transparent", "#ffc9c9", "#b2f2bb", "#a5d8ff", "#ffec99"};
    const QList<FillStyle> fillStyles{FillStyle::solid, FillStyle::hachure, FillStyle::crossHatch, FillStyle::dots};
    const QStringList words{"Idea", "Plan the sprint", "API gateway", "Users", "Note:\nship it", "Queue"};
    for (int i = 0; i < count; ++i) {
        // The margins of 160 and 120 are the largest shape size used below, so an unrotated shape
        // stays inside the area. Arrows can still reach past its edges.
        const double x = uniform(drawing.area.left(), drawing.area.right() - 160);
        const double y = uniform(drawing.area.top(), drawing.area.bottom() - 120);
        // On average, of 100 elements 50 are closed shapes, 10 arrows, 10 lines, 15 free-hand
        // strokes and 15 texts.
        const int kind = pick(100);
        KorvelElement e;
        if (kind < 50) {
            const ElementType types[] = {ElementType::rectangle, ElementType::diamond, ElementType::ellipse};
            e = KorvelElement::make(types[pick(3)], x, y, uniform(40, 160), uniform(30, 120));
            e.backgroundColor = fills[pick(fills.size())];
            e.fillStyle = fillStyles[pick(4)];
            e.angle = pick(8) == 0 ? uniform(-0.5, 0.5) : 0;
        } else if (kind < 70) {
            e = kind < 60 ? KorvelElement::newArrow({x, y}, {x + uniform(-120, 160), y + uniform(-90, 110)})
                          : KorvelElement::newLine({{x, y}, {x + uniform(20, 150), y + uniform(-60, 60)},
                                {x + uniform(20, 150), y + uniform(0, 100)}});
        } else if (kind < 85) {
            e = KorvelElement::make(ElementType::freedraw, x, y, 0, 0);
            QList<ElementPoint> points{{0, 0}};
            // Between 10 and 29 points with the origin. Each is an offset from the one before,
            // drifting right by 3 a step on average.
            const int n = 10 + pick(20);
            for (int k = 1; k < n; ++k)
                points.append({points.last().x + uniform(-4, 10), points.last().y + uniform(-8, 8)});
            e.freeDrawData = FreeDrawData{points, {}, false};
        } else {
            e = KorvelElement::newText({x, y}, words[pick(words.size())]);
            // The box is the same for every text, whatever its words or font.
            e.width = 120;
            e.height = 30;
            e.textData->fontFamily = FontFamily(1 + pick(4));
        }
        e.id = QStringLiteral("EL-%1").arg(i);
        // The shift clears the top bit, so the cast to a signed number cannot turn negative.
        e.seed = qint64(random() >> 1) + 1;
        e.strokeColor = strokes[pick(strokes.size())];
        e.strokeWidth = std::array{1.0, 2.0, 2.0, 4.0}[pick(4)];
        // Three quarters are solid and an eighth each dashed and dotted. The second pick is made
        // only for the others, so the number of draws differs between elements.
        e.strokeStyle = pick(8) < 6 ? StrokeStyle::solid : (pick(2) ? StrokeStyle::dashed : StrokeStyle::dotted);
        e.roughness = pick(10) == 0 ? 0 : 1 + pick(2);
        drawing.elements.append(e);
    }
    return drawing;
}

} // namespace korvel::bench
