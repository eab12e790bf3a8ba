/*
 * Derives the mark's measures from the shorter side, so its proportions hold at any size.
 */
#include "ui/GoogleGlyphGeometry.h"

#include <algorithm>

namespace korvel {

GoogleGlyphGeometry googleGlyphGeometry(double w, double h)
{
    const double s = std::min(w, h);
    const double lineWidth = 0.22 * s;
    // Half the stroke falls outside the centre line. At 100 by 100 the line is 22 wide, so the
    // circle starts at 11 and is 78 across.
    const double inset = lineWidth / 2;
    const double diameter = s - lineWidth;

    GoogleGlyphGeometry glyph;
    glyph.lineWidth = lineWidth;
    glyph.circle = QRectF(inset, inset, diameter, diameter);
    glyph.arcs = {
        {QStringLiteral("#4285F4"), -45, 45},
        {QStringLiteral("#34A853"), 45, 135},
        {QStringLiteral("#FBBC05"), 135, 225},
        {QStringLiteral("#EA4335"), 225, 315},
    };
    const double barWidth = 0.42 * s;
    // At 100 by 100 the bar runs from 43 to 85.
    const QPointF barCentre(w / 2 + 0.14 * s, h / 2);
    glyph.bar = QRectF(barCentre.x() - barWidth / 2, barCentre.y() - lineWidth / 2, barWidth, lineWidth);
    glyph.barColorHex = QStringLiteral("#4285F4");
    return glyph;
}

} // namespace korvel
