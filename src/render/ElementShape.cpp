#include "render/ElementShape.h"

#include "document/BoxGeometry.h"
#include "render/CurveFlattener.h"
#include "render/FillPattern.h"
#include "render/RoughRenderer.h"

#include <cmath>

namespace korvel {

namespace {

bool finitePoints(const QList<ElementPoint>& points)
{
    for (const ElementPoint& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

void addRough(QPainterPath& path, const RoughPath& rough)
{
    for (const RoughCommand& c : rough) {
        if (c.kind == RoughCommand::Kind::move)
            path.moveTo(c.to);
        else
            path.quadTo(c.control, c.to);
    }
}

QPainterPath diamondOutline(const KorvelElement& e)
{
    QPainterPath path;
    path.moveTo((e.width * 0.5) + e.x, e.y);
    path.lineTo(e.x + e.width, (e.height * 0.5) + e.y);
    path.lineTo((e.width * 0.5) + e.x, e.y + e.height);
    path.lineTo(e.x, (e.height * 0.5) + e.y);
    path.closeSubpath();
    return path;
}

QPainterPath linearPath(const KorvelElement& e, const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.size() < 2)
        return path;
    if (e.roughness <= 0) {
        path.moveTo(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        return path;
    }
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        addRough(path,
            RoughRenderer::roughLine(points[i], points[i + 1], RoughRenderer::segmentSeed(e.seed, i),
                double(e.roughness), e.strokeWidth));
    return path;
}

void buildClosedShape(ElementShape& shape, const KorvelElement& e)
{
    const QRectF rect(e.x, e.y, e.width, e.height);
    const double roughness = double(e.roughness);
    shape.fillBox = normalizedBox(e);
    shape.fillOutline.setFillRule(Qt::WindingFill);
    RoughPath rough;
    switch (e.type) {
    case ElementType::rectangle:
        shape.fillOutline.addRect(shape.fillBox);
        rough = RoughRenderer::roughRect(rect, e.seed, roughness, e.strokeWidth);
        break;
    case ElementType::diamond:
        shape.fillOutline = diamondOutline(e);
        shape.fillOutline.setFillRule(Qt::WindingFill);
        rough = RoughRenderer::roughDiamond(rect, e.seed, roughness, e.strokeWidth);
        break;
    default:
        shape.fillOutline.addEllipse(shape.fillBox);
        rough = RoughRenderer::roughEllipse(rect, e.seed, roughness, e.strokeWidth);
        break;
    }
    if (e.roughness <= 0)
        shape.stroke = shape.fillOutline;
    else
        addRough(shape.stroke, rough);

    const double gap = FillPattern::hachureGap(e.strokeWidth);
    const double spacing = FillPattern::dotSpacing(e.strokeWidth);
    switch (e.fillStyle) {
    case FillStyle::solid:
        shape.fillKept = true;
        break;
    case FillStyle::hachure:
    case FillStyle::crossHatch: {
        const double count = FillPattern::hachureLineCount(shape.fillBox, gap);
        if (count < 0 || count > ElementShape::kKeptLines)
            break;
        // Cut to the box, where the outline's clip would cut them anyway; the
        // dash phase is kept.
        const double period = e.strokeStyle == StrokeStyle::dashed ? 7 * e.strokeWidth
            : e.strokeStyle == StrokeStyle::dotted                 ? 3 * e.strokeWidth
                                                                   : 0;
        shape.hachure = FillPattern::trimmed(
            FillPattern::hachureLines(shape.fillBox, FillPattern::kCos45, FillPattern::kSin45, gap),
            shape.fillBox, period);
        if (e.fillStyle == FillStyle::crossHatch)
            shape.crossHatch = FillPattern::trimmed(
                FillPattern::hachureLines(shape.fillBox, FillPattern::kCos45, -FillPattern::kSin45, gap),
                shape.fillBox, period);
        shape.fillKept = true;
        break;
    }
    case FillStyle::dots: {
        const double count = FillPattern::dotCount(shape.fillBox, spacing);
        if (count < 0 || count > ElementShape::kKeptDots)
            break;
        shape.dots = FillPattern::dotCentres(shape.fillBox, spacing);
        shape.fillKept = true;
        break;
    }
    }
}

} // namespace

bool hasFiniteGeometry(const KorvelElement& e)
{
    if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.width) || !std::isfinite(e.height)
        || !std::isfinite(e.angle) || !std::isfinite(e.strokeWidth))
        return false;
    if (e.linearData && !finitePoints(e.linearData->points))
        return false;
    if (e.freeDrawData && !finitePoints(e.freeDrawData->points))
        return false;
    if (e.textData && !std::isfinite(e.textData->fontSize))
        return false;
    return true;
}

ElementShape ElementShape::build(const KorvelElement& e)
{
    ElementShape shape;
    shape.drawable = hasFiniteGeometry(e);
    if (!shape.drawable)
        return shape;
    switch (e.type) {
    case ElementType::rectangle:
    case ElementType::diamond:
    case ElementType::ellipse:
        buildClosedShape(shape, e);
        break;
    case ElementType::line:
    case ElementType::arrow:
        if (e.linearData) {
            const QList<QPointF> points = StrokeGeometry::absolutePoints(e.linearData->points, e.x, e.y);
            shape.stroke = linearPath(e, points);
            if (e.type == ElementType::arrow)
                shape.arrowhead = StrokeGeometry::arrowhead(points, e.strokeWidth);
        }
        break;
    case ElementType::freedraw:
        if (e.freeDrawData)
            shape.stroke = StrokeGeometry::freeDrawPath(
                StrokeGeometry::absolutePoints(e.freeDrawData->points, e.x, e.y));
        break;
    case ElementType::text:
        if (e.textData && !e.textData->text.isEmpty())
            shape.text = TextBlock::forTextData(*e.textData);
        break;
    case ElementType::image:
    case ElementType::frame:
    case ElementType::selection:
        break;
    }
    return shape;
}

ElementShape::ElementShape(const ElementShape& other)
    : drawable(other.drawable)
    , fillOutline(other.fillOutline)
    , fillBox(other.fillBox)
    , stroke(other.stroke)
    , arrowhead(other.arrowhead)
    , fillKept(other.fillKept)
    , hachure(other.hachure)
    , crossHatch(other.crossHatch)
    , dots(other.dots)
    , text(other.text)
{
}

QPainterPath ElementShape::flatStroke(double tolerance) const
{
    QMutexLocker lock(&m_flatMutex);
    for (const Flat& flat : m_flat)
        if (flat.tolerance == tolerance)
            return flat.path;
    m_flat[1] = m_flat[0];
    m_flat[0] = {tolerance, CurveFlattener::flatten(stroke, tolerance)};
    return m_flat[0].path;
}

qsizetype ElementShape::cost() const
{
    return 1 + stroke.elementCount() + hachure.size() + crossHatch.size() + dots.size()
        + (text ? text->lineCount() : 0);
}

} // namespace korvel
