#include "render/StrokePen.h"

namespace korvel {

QList<double> StrokePen::dashLengths(StrokeStyle style, double w)
{
    switch (style) {
    case StrokeStyle::dashed:
        return {4 * w, 3 * w};
    case StrokeStyle::dotted:
        return {w, 2 * w};
    case StrokeStyle::solid:
        break;
    }
    return {};
}

QPen StrokePen::make(const QColor& color, double width, const QList<double>& dashLengths)
{
    QPen pen(color, width > 0 ? width : 0);
    pen.setCapStyle(Qt::FlatCap);
    // Qt's SVG miter is the classic one: joins sharper than the limit (the
    // miter's length over the stroke width) fall back to a bevel. Qt's own
    // MiterJoin instead clips long miters at limit x width from the joint.
    pen.setJoinStyle(Qt::SvgMiterJoin);
    pen.setMiterLimit(10);
    if (width > 0 && !dashLengths.isEmpty()) {
        QList<qreal> pattern;
        pattern.reserve(dashLengths.size());
        for (const double length : dashLengths)
            pattern.append(length / width);
        pen.setDashPattern(pattern);
    }
    return pen;
}

} // namespace korvel
