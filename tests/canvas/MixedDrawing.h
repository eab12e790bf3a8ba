/*
 * Builds a fixed grid of 4 rows by 6 columns for the canvas tests. Each cell takes its kind from
 * row plus column, and one shared step then numbers it and adds it to the list.
 */
#pragma once

#include "document/KorvelElement.h"

#include <QList>

namespace korvel::test {

// A drawing of every kind of element, in every fill, with rough and dashed
// outlines, rotation and text, spread over (0, 0, 780, 580). Ids are "E0", "E1", ...;
// seeds are fixed.
inline QList<KorvelElement> mixedDrawing()
{
    QList<KorvelElement> elements;
    const QList<FillStyle> fills{FillStyle::solid, FillStyle::hachure, FillStyle::crossHatch, FillStyle::dots};
    int n = 0;
    // Id and seed come from one count in row order: row 1, column 1 is "E7" with seed 1007. An
    // extra cell earlier on would shift the ids that tests select by.
    const auto add = [&](KorvelElement e) {
        e.id = QStringLiteral("E%1").arg(n);
        e.seed = 1000 + n;
        ++n;
        elements.append(e);
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            // The last cell starts at (645, 440).
            const double x = 20 + column * 125;
            const double y = 20 + row * 140;
            KorvelElement e;
            // Row 2, column 5 gives 7 % 6 = 1, a diamond.
            switch ((row + column) % 6) {
            case 0:
            case 1:
            case 2: {
                const ElementType kinds[] = {ElementType::rectangle, ElementType::diamond, ElementType::ellipse};
                e = KorvelElement::make(kinds[(row + column) % 3], x, y, 100, 70);
                e.backgroundColor = QStringLiteral("#a5d8ff");
                e.fillStyle = fills[column % 4];
                if (row == 2)
                    e.strokeStyle = StrokeStyle::dashed;
                e.angle = column == 5 ? 0.4 : 0;
                e.locked = row == 3 && column == 0;
                break;
            }
            case 3:
                e = KorvelElement::newArrow({x + 100, y + 90}, {x, y});
                break;
            case 4:
                e = KorvelElement::newText({x, y}, QStringLiteral("Words\non two"));
                // Set after newText, so this size replaces whatever it chose.
                e.width = 80;
                e.height = 50;
                break;
            default:
                e = KorvelElement::make(ElementType::freedraw, x, y, 100, 60);
                // The points span the 100 by 60 passed to make.
                e.freeDrawData = FreeDrawData{{{0, 0}, {30, 50}, {60, 10}, {100, 60}}, {}, false};
                e.strokeWidth = 4;
                break;
            }
            add(e);
        }
    }
    return elements;
}

} // namespace korvel::test
