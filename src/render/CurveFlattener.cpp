/*
 * Replaces each cubic of a path by chords: toleranceFor sets the error allowed at a zoom, pieces
 * the number of chords, and flattenCubic adds their ends to the new path.
 */
#include "render/CurveFlattener.h"

#include <algorithm>
#include <cmath>

namespace korvel {

int CurveFlattener::pieces(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance)
{
    // The chord of a piece of parameter length h strays at most
    // max|B''| h^2 / 8 from a cubic, and |B''| <= 6 max(|p0 - 2p1 + p2|,
    // |p1 - 2p2 + p3|).
    const QPointF d1 = p0 - 2 * p1 + p2;
    const QPointF d2 = p1 - 2 * p2 + p3;
    const double m = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    // Solves 6m / (8n^2) <= tolerance for n: m = 30 at tolerance 0.2 gives sqrt(112.5), about
    // 10.6, so 11 pieces.
    const double n = std::ceil(std::sqrt(0.75 * m / tolerance));
    // Negated so that NaN, as from 0 / 0, ends here too, along with the 0 of evenly spaced
    // controls on a straight line.
    if (!(n >= 1))
        return 1;
    // Capped while still a double, as converting an infinite n to int is undefined.
    return int(std::min(n, double(kMostPieces)));
}

QPainterPath CurveFlattener::flatten(const QPainterPath& path, double tolerance)
{
    QPainterPath flat;
    flat.setFillRule(path.fillRule());
    QPointF current;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            current = e;
            flat.moveTo(current);
            break;
        case QPainterPath::LineToElement:
            current = e;
            flat.lineTo(current);
            break;
        case QPainterPath::CurveToElement: {
            const QPointF p1 = e;
            const QPointF p2 = path.elementAt(i + 1);
            const QPointF p3 = path.elementAt(i + 2);
            i += 2;
            flattenCubic(current, p1, p2, p3, tolerance, flat);
            current = p3;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return flat;
}

double CurveFlattener::toleranceFor(double deviceScale)
{
    if (!(deviceScale > 0) || !std::isfinite(deviceScale))
        return 0.2;
    // Scale 3 rounds up to 2^2, giving 0.05 units or 0.15 pixels; scale 4 shares that tolerance,
    // there 0.2 pixels.
    const double bucket = std::ceil(std::log2(deviceScale));
    return 0.2 / std::exp2(std::clamp(bucket, -60.0, 60.0));
}

} // namespace korvel
