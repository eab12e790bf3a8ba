/*
 * Turns elements into SVG text by building each element's shape and writing its paths out as fills
 * and strokes. The helpers return an empty string when there is nothing to draw, and the callers
 * rely on that to leave out empty groups. Closed shapes, lines and strokes are written about their
 * own corner and then moved into place, while texts and images carry world coordinates from the
 * start; a rotation is wrapped around the result last.
 */
#pragma once

#include "document/BinaryFileData.h"
#include "document/KorvelElement.h"
#include "render/ElementRenderer.h"
#include "render/ElementShape.h"

#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cmath>

namespace korvel::bench {

// An SVG of the picture the renderer draws, for timing an SVG renderer on
// the same work: the rough outlines, hachures and dots the renderer makes,
// in the element's colours, each shape with the element's opacity (no group
// layers), turned as the element is. The product's own SVG export draws
// plain outlines, which cost an SVG renderer less.
class RoughSvg {
public:
    // The drawing over `world`, scaled to `size` pixels.
    static QString of(const QList<KorvelElement>& elements, const FileMap& files, const QRectF& world, QSize size)
    {
        // The viewBox maps world units to pixels. If `world` and `size` differ in proportion,
        // SVG's default keeps the scale uniform and centres the drawing.
        QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                                     "viewBox=\"%3 %4 %5 %6\">\n")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(num(world.x()), num(world.y()), num(world.width()), num(world.height()));
        // List order is painting order in SVG too, so later elements cover earlier ones.
        for (const KorvelElement& e : elements)
            if (!e.isDeleted)
                svg += element(e, files);
        svg += QStringLiteral("</svg>\n");
        return svg;
    }

private:
    // Fixed notation with two decimals, without exponents and with a point whatever the locale, as
    // SVG numbers need: 1234.567 becomes 1234.57.
    static QString num(double value) { return QString::number(value, 'f', 2); }

    static QString color(const QString& hex) { return ElementRenderer::colorFromHex(hex).name(QColor::HexRgb); }

    static QString pathData(const QPainterPath& path)
    {
        QString d;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element p = path.elementAt(i);
            if (p.type == QPainterPath::MoveToElement)
                d += QStringLiteral("M%1 %2").arg(num(p.x), num(p.y));
            else if (p.type == QPainterPath::LineToElement)
                d += QStringLiteral("L%1 %2").arg(num(p.x), num(p.y));
            else if (p.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
                // QPainterPath stores a cubic as three elements: the first control point, typed as
                // a curve, then the second control point and the end, typed as curve data. All
                // three go into one C command. A path of one move and one curve has four elements,
                // so at i = 1 the bound 3 < 4 holds.
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element to = path.elementAt(i + 2);
                d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                         .arg(num(p.x), num(p.y), num(c2.x), num(c2.y), num(to.x), num(to.y));
                // Together with the loop's own step this moves past the two data elements just
                // written.
                i += 2;
            }
        }
        return d;
    }

    static QString filled(const QPainterPath& path, const QString& fill, const QString& opacity)
    {
        if (path.isEmpty())
            return {};
        const QString rule = path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd") : QStringLiteral("nonzero");
        return QStringLiteral("<path d=\"%1\" fill=\"%2\" fill-rule=\"%3\"%4/>\n")
            .arg(pathData(path), fill, rule, opacity);
    }

    static QString stroked(const QPainterPath& path, const KorvelElement& e, const ElementShape& shape,
        const QString& opacity)
    {
        if (path.isEmpty())
            return {};
        QString dashes;
        // Lengths of 8 and 10 become "8.00,10.00". SVG reads them in user units, where a QPen
        // pattern counts in pen widths. With no lengths the attribute is left out and the line is
        // solid.
        for (const double length : shape.dashes)
            dashes += (dashes.isEmpty() ? QString() : QStringLiteral(",")) + num(length);
        return QStringLiteral("<path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\" stroke-linejoin=\"miter\" "
                              "stroke-miterlimit=\"10\"%4%5/>\n")
            .arg(pathData(path), color(e.strokeColor), num(e.strokeWidth),
                dashes.isEmpty() ? QString() : QStringLiteral(" stroke-dasharray=\"%1\"").arg(dashes), opacity);
    }

    static QString fill(const KorvelElement& e, const ElementShape& shape, const QString& opacity)
    {
        if (e.backgroundColor == QLatin1String("transparent"))
            return {};
        // A patterned fill whose shape did not keep its pattern falls back to a plain fill of the
        // outline.
        if (e.fillStyle == FillStyle::solid || !shape.fillKept)
            return filled(shape.fillOutline(), color(e.backgroundColor), opacity);
        // Hachures are areas to fill, not lines to stroke, and take the stroke colour; an empty
        // path of either set adds nothing.
        if (e.fillStyle != FillStyle::dots)
            return filled(shape.hachure(), color(e.strokeColor), opacity)
                + filled(shape.crossHatch(), color(e.strokeColor), opacity);
        // Dots and cut pieces share one path, so the opacity is applied to them together and a
        // single SVG element is written.
        QPainterPath dots;
        for (const QPointF& c : shape.dotCentres())
            dots.addEllipse(c, 1, 1);
        for (const QPolygonF& piece : shape.dotPieces())
            dots.addPolygon(piece);
        return filled(dots, color(e.backgroundColor), opacity);
    }

    static QString text(const KorvelElement& e, const ElementShape& shape, const QString& opacity)
    {
        if (!e.textData || !shape.text || shape.text->lineCount() == 0)
            return {};
        // The check above for zero lines also keeps this division valid.
        const double lineHeight = shape.text->naturalSize().height() / shape.text->lineCount();
        QString out;
        const QStringList lines = e.textData->text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            out += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" fill=\"%4\"%5>%6</text>\n")
                       .arg(num(e.x), num(e.y + (i + 0.8) * lineHeight), num(e.textData->fontSize),
                           color(e.strokeColor), opacity, lines[i].toHtmlEscaped());
        return out;
    }

    // Shapes are made about the element's corner.
    static QString placed(const KorvelElement& e, const QString& body)
    {
        if (body.isEmpty())
            return body;
        return QStringLiteral("<g transform=\"translate(%1 %2)\">\n%3</g>\n").arg(num(e.x), num(e.y), body);
    }

    static QString element(const KorvelElement& e, const FileMap& files)
    {
        const ElementShape shape = ElementShape::build(e);
        if (!shape.drawable)
            return {};
        // Starts with a space because it is pasted straight after another attribute; at full
        // opacity it is empty.
        const QString opacity = e.opacity < 1 ? QStringLiteral(" opacity=\"%1\"").arg(num(e.opacity)) : QString();
        QString body;
        switch (e.type) {
        case ElementType::rectangle:
        case ElementType::diamond:
        case ElementType::ellipse:
            body = placed(e, fill(e, shape, opacity) + stroked(shape.outline(), e, shape, opacity));
            break;
        case ElementType::line:
        case ElementType::arrow:
        case ElementType::freedraw:
            body = stroked(shape.outline(), e, shape, opacity);
            if (shape.arrowhead) {
                QPainterPath head;
                // An open stroke from wing to tip to wing, drawn with the element's own width and
                // dashes.
                head.moveTo(shape.arrowhead->wing1);
                head.lineTo(shape.arrowhead->tip);
                head.lineTo(shape.arrowhead->wing2);
                body += stroked(head, e, shape, opacity);
            }
            body = placed(e, body);
            break;
        case ElementType::text:
            body = text(e, shape, opacity);
            break;
        case ElementType::image:
            if (e.fileId && files.contains(*e.fileId))
                body = QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                                      "preserveAspectRatio=\"none\" href=\"%5\"%6/>\n")
                           .arg(num(e.x), num(e.y), num(e.width), num(e.height), files[*e.fileId].dataURL, opacity);
            break;
        default:
            break;
        }
        if (e.angle == 0 || body.isEmpty())
            return body;
        // SVG takes degrees where the angle is in radians: 0.5 becomes 28.65. The centre is in
        // world coordinates, so this group has to enclose the one that moves the shape into place.
        return QStringLiteral("<g transform=\"rotate(%1 %2 %3)\">\n%4</g>\n")
            .arg(num(e.angle * 180 / M_PI), num(e.x + e.width / 2), num(e.y + e.height / 2), body);
    }
};

} // namespace korvel::bench
