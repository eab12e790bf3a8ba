#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace korvel {

// The four-colour Google mark for a space of w × h: a ring of four arcs in
// the top-left square of side min(w, h), and a blue bar centred on the
// whole space, moved right so that it reaches into the ring's right arc.
struct GoogleGlyphGeometry {
    struct Arc {
        QString colorHex;
        // Degrees from the positive x axis, growing toward positive y (so
        // clockwise on screen); the arc runs from start to end.
        double startAngle = 0;
        double endAngle = 0;
    };

    double lineWidth = 0;
    // The square the ring's centre line is inscribed in.
    QRectF circle;
    // Drawn in this order, then the bar over them.
    QList<Arc> arcs;
    QRectF bar;
    QString barColorHex;
};

GoogleGlyphGeometry googleGlyphGeometry(double w, double h);

} // namespace korvel
