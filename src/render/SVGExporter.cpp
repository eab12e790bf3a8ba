/*
 * Writes elements as lines of SVG text and wraps them in a document framed by their common extent.
 * exportImage drops deleted elements, measures the rest, then appends what svgElement returns for
 * each in list order, so later elements are painted over earlier ones. An element that cannot be
 * written adds an empty string and leaves no gap in the markup.
 */
#include "render/SVGExporter.h"

#include "render/ElementExtent.h"
#include "render/ElementShape.h"
#include "render/SvgText.h"

#include <cmath>

namespace korvel {

namespace {

QString attr(const char* name, const QString& value)
{
    // Both values go into one arg call, which fills the places in a single pass: a %1 inside a
    // value stays as it is.
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), SvgText::attribute(value));
}

QString num(double value)
{
    return SvgText::number(value);
}

QString styleAttributes(const KorvelElement& e)
{
    return attr("stroke", e.strokeColor) + attr("fill", e.backgroundColor) + attr("stroke-width", num(e.strokeWidth))
        + attr("opacity", num(e.opacity));
}

QString line(const QString& tag)
{
    return QStringLiteral("  ") + tag + QStringLiteral("\n");
}

// Needs at least one point, which svgElement makes sure of by asking for two. Points are relative
// to the element: at (10, 20), the points (0, 0) and (5, 5) give a move to (10, 20) and a line to
// (15, 25).
QString pathData(const QList<ElementPoint>& points, double x, double y)
{
    QString d = QStringLiteral("M ") + num(points[0].x + x) + u' ' + num(points[0].y + y);
    for (qsizetype i = 1; i < points.size(); ++i)
        d += QStringLiteral(" L ") + num(points[i].x + x) + u' ' + num(points[i].y + y);
    return d;
}

} // namespace

QString SVGExporter::svgElement(const KorvelElement& e)
{
    if (!hasFiniteGeometry(e))
        return {};
    switch (e.type) {
    case ElementType::rectangle: {
        // A negative size is written turned around: SVG draws no rectangle
        // of negative width or height.
        const double x = e.width < 0 ? e.x + e.width : e.x;
        const double y = e.height < 0 ? e.y + e.height : e.y;
        return line(QStringLiteral("<rect") + attr("x", num(x)) + attr("y", num(y))
            + attr("width", num(std::fabs(e.width))) + attr("height", num(std::fabs(e.height))) + styleAttributes(e)
            + QStringLiteral("/>"));
    }
    case ElementType::diamond: {
        // Top, right, bottom and left corners. A negative size only swaps opposite corners, which
        // a polygon draws just the same, so nothing is turned around here.
        const QString points = num((e.width * 0.5) + e.x) + u',' + num(e.y) + u' ' + num(e.x + e.width) + u','
            + num((0.5 * e.height) + e.y) + u' ' + num((e.width * 0.5) + e.x) + u',' + num(e.y + e.height) + u' '
            + num(e.x) + u',' + num((0.5 * e.height) + e.y);
        return line(QStringLiteral("<polygon") + attr("points", points) + styleAttributes(e) + QStringLiteral("/>"));
    }
    case ElementType::ellipse:
        // The centre comes out right for either sign of the size; only the radii must not be
        // negative.
        return line(QStringLiteral("<ellipse") + attr("cx", num(e.x + e.width * 0.5))
            + attr("cy", num(e.y + 0.5 * e.height)) + attr("rx", num(std::fabs(e.width * 0.5)))
            + attr("ry", num(std::fabs(0.5 * e.height))) + styleAttributes(e) + QStringLiteral("/>"));
    case ElementType::text:
        if (!e.textData)
            return {};
        // SVG places text by its baseline, so y goes down by the font size: a top of 100 with size
        // 20 is written as 120.
        return line(QStringLiteral("<text") + attr("x", num(e.x)) + attr("y", num(e.y + e.textData->fontSize))
            + attr("font-size", num(e.textData->fontSize)) + attr("fill", e.strokeColor)
            + attr("opacity", num(e.opacity)) + u'>' + SvgText::content(e.textData->text)
            + QStringLiteral("</text>"));
    case ElementType::line:
    case ElementType::arrow:
    case ElementType::freedraw: {
        const QList<ElementPoint>* points = e.linearData ? &e.linearData->points
            : e.freeDrawData                              ? &e.freeDrawData->points
                                                          : nullptr;
        if (!points || points->size() < 2)
            return {};
        // The fill is switched off because SVG would otherwise fill the area an open path encloses
        // with black.
        return line(QStringLiteral("<path") + attr("d", pathData(*points, e.x, e.y)) + attr("stroke", e.strokeColor)
            + attr("stroke-width", num(e.strokeWidth)) + attr("opacity", num(e.opacity))
            + attr("fill", QStringLiteral("none")) + QStringLiteral("/>"));
    }
    case ElementType::image:
    case ElementType::frame:
    case ElementType::selection:
        break;
    }
    return {};
}

QString SVGExporter::exportImage(const Scene& scene, double padding)
{
    return exportImage(scene.nonDeletedElements(), padding);
}

QString SVGExporter::exportImage(const QList<KorvelElement>& elements, double padding)
{
    // Filtered before measuring, so that a deleted element far away does not widen the frame.
    QList<KorvelElement> drawn;
    for (const KorvelElement& e : elements)
        if (!e.isDeleted)
            drawn.append(e);
    const auto box = ElementExtent::geometricUnion(drawn);
    if (!box)
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 0 0\"></svg>");
    // A box at (0, 0) of 100 by 50 with padding 10 becomes a view box from (-10, -10) of 120 by
    // 70. Width and height repeat the view box's size, so one drawing unit is one SVG pixel.
    const double vx = box->x() - padding;
    const double vy = box->y() - padding;
    const double vw = box->width() + padding * 2;
    const double vh = box->height() + padding * 2;
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%1 %2 %3 %4\" width=\"%3\" "
                                 "height=\"%4\">\n")
                      .arg(num(vx), num(vy), num(vw), num(vh));
    for (const KorvelElement& e : drawn)
        svg += svgElement(e);
    svg += QStringLiteral("</svg>");
    return svg;
}

} // namespace korvel
