/*
 * Strokes the arcs and then the bar over them, working out the geometry from the current size at
 * each paint.
 */
#include "ui/GoogleGlyph.h"

#include "ui/Color.h"
#include "ui/GoogleGlyphGeometry.h"

#include <QPainter>
#include <QPainterPath>

namespace korvel {

GoogleGlyph::GoogleGlyph(QWidget* parent)
    : QWidget(parent)
{
}

void GoogleGlyph::paintEvent(QPaintEvent*)
{
    const GoogleGlyphGeometry glyph = googleGlyphGeometry(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const GoogleGlyphGeometry::Arc& arc : glyph.arcs) {
        // Qt's angles grow counter-clockwise on screen, the mark's clockwise.
        QPainterPath path;
        // Start and sweep are both negated: the arc from 45 to 135 starts at -45 and sweeps by
        // -90, passing through the bottom.
        path.arcMoveTo(glyph.circle, -arc.startAngle);
        path.arcTo(glyph.circle, -arc.startAngle, -(arc.endAngle - arc.startAngle));
        // Flat caps end each arc exactly at its angle, so neighbouring colours meet without
        // overlapping.
        QPen pen(Color::fromHex(arc.colorHex).light(), glyph.lineWidth, Qt::SolidLine, Qt::FlatCap,
                 Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(path, pen);
    }
    painter.fillRect(glyph.bar, Color::fromHex(glyph.barColorHex).light());
}

} // namespace korvel
