#include "render/ElementShape.h"
#include "render/PathCopy.h"

#include "document/BoxGeometry.h"
#include "render/ConvexOutline.h"
#include "render/CurveFlattener.h"
#include "render/DashSplitter.h"
#include "render/FillPattern.h"
#include "render/RoughRenderer.h"
#include "render/StrokePen.h"
#include "render/TextBlockCache.h"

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

// A dot of radius 1 as a polygon within `tolerance` of its circle.
QPolygonF disc(double tolerance)
{
    const double sides = std::ceil(M_PI / std::acos(std::max(-1.0, 1 - std::min(tolerance, 1.0))));
    const int n = int(std::clamp(sides, 4.0, 64.0));
    QPolygonF polygon;
    for (int i = 0; i < n; ++i)
        polygon.append(QPointF(std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n)));
    return polygon;
}

// Dots wholly inside by their centres; those crossing the outline cut to it
// (from a fine polygon, within a fiftieth of a unit of the circle).
void placeDots(ElementShape& shape, const ConvexOutline& outline, const QList<QPointF>& centres)
{
    const QPolygonF fine = disc(0.02);
    for (const QPointF& centre : centres) {
        const QPolygonF dot = fine.translated(centre);
        bool inside = true;
        for (const QPointF& p : dot)
            inside = inside && outline.contains(p);
        if (inside) {
            shape.dotCentres.append(centre);
            continue;
        }
        const QPolygonF cut = outline.clipped(dot);
        if (cut.size() > 2)
            shape.dotPieces.append(cut);
    }
}

// The area a one-unit pen with butt caps covers along each line.
QPainterPath bandsOf(const QList<QLineF>& lines)
{
    QPainterPath bands;
    bands.setFillRule(Qt::WindingFill);
    for (const QLineF& line : lines) {
        const double length = line.length();
        if (length == 0)
            continue;
        const QPointF half(-line.dy() / length / 2, line.dx() / length / 2);
        bands.addPolygon(QPolygonF({line.p1() + half, line.p2() + half, line.p2() - half, line.p1() - half}));
        bands.closeSubpath();
    }
    return bands;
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

    if (e.fillStyle == FillStyle::solid) {
        shape.fillKept = true;
        return;
    }
    const ConvexOutline outline = e.type == ElementType::ellipse ? ConvexOutline::ellipse(shape.fillBox)
        : e.type == ElementType::diamond ? ConvexOutline::polygon(shape.fillOutline.toFillPolygon())
                                         : ConvexOutline::polygon(QPolygonF(shape.fillBox));
    if (e.fillStyle == FillStyle::dots) {
        const double spacing = FillPattern::dotSpacing(e.strokeWidth);
        const double count = FillPattern::dotCount(shape.fillBox, spacing);
        if (count < 0 || count > ElementShape::kKeptDots)
            return;
        placeDots(shape, outline, FillPattern::dotCentres(shape.fillBox, spacing));
        shape.fillKept = true;
        return;
    }
    const double gap = FillPattern::hachureGap(e.strokeWidth);
    const double count = FillPattern::hachureLineCount(shape.fillBox, gap);
    if (count < 0 || count > ElementShape::kKeptLines)
        return;
    const QList<double> dashes = StrokePen::dashLengths(e.strokeStyle, e.strokeWidth);
    const double dash = e.strokeWidth > 0 && dashes.size() == 2 ? dashes[0] : 0;
    const double off = dash > 0 ? dashes[1] : 0;
    const auto first = outline.clippedLines(
        FillPattern::hachureLines(shape.fillBox, FillPattern::kCos45, FillPattern::kSin45, gap), dash, off,
        ElementShape::kKeptPieces);
    if (!first)
        return;
    shape.hachure = bandsOf(*first);
    if (e.fillStyle == FillStyle::crossHatch) {
        const auto second = outline.clippedLines(
            FillPattern::hachureLines(shape.fillBox, FillPattern::kCos45, -FillPattern::kSin45, gap), dash, off,
            ElementShape::kKeptPieces);
        if (!second)
            return;
        shape.crossHatch = bandsOf(*second);
    }
    shape.fillKept = true;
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
    if (e.strokeWidth > 0)
        shape.dashes = StrokePen::dashLengths(e.strokeStyle, e.strokeWidth);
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
            shape.text = TextBlockCache::shared().forTextData(*e.textData);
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
    , dashes(other.dashes)
    , fillKept(other.fillKept)
    , hachure(other.hachure)
    , crossHatch(other.crossHatch)
    , dotCentres(other.dotCentres)
    , dotPieces(other.dotPieces)
    , text(other.text)
{
}

namespace {

// Drops the points of each subpath that lie within `tolerance` of the point
// kept before them; a subpath keeps its first and last points.
QPainterPath merged(const QPainterPath& path, double tolerance)
{
    const int count = path.elementCount();
    QPainterPath result;
    result.setFillRule(path.fillRule());
    result.reserve(count);
    const double limit = tolerance * tolerance;
    QPointF kept;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.isMoveTo()) {
            result.moveTo(p);
            kept = p;
            continue;
        }
        const bool last = i + 1 == count || path.elementAt(i + 1).isMoveTo();
        const QPointF d = p - kept;
        if (last || d.x() * d.x() + d.y() * d.y() > limit) {
            result.lineTo(p);
            kept = p;
        }
    }
    return result;
}

// Elements per run of a long stroke.
constexpr int kRunElements = 256;

std::vector<StrokeRun> runsOf(const QPainterPath& path)
{
    std::vector<StrokeRun> runs;
    const int count = path.elementCount();
    if (count <= ElementShape::kCutElements)
        return runs;
    runs.reserve(size_t(count / kRunElements + 1));
    for (int from = 0; from < count; from += kRunElements) {
        const int to = std::min(count, from + kRunElements);
        double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
        for (int i = std::max(0, from - 1); i < to; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            left = std::min(left, e.x);
            right = std::max(right, e.x);
            top = std::min(top, e.y);
            bottom = std::max(bottom, e.y);
        }
        runs.push_back({from, to, QRectF(QPointF(left, top), QPointF(right, bottom))});
    }
    return runs;
}

// The pieces of a path of straight lines that pass within `margin` of
// `area`, as runs of whole pieces: every run starts and ends beyond the
// margin, so its caps and end joins lie outside the area.
QPainterPath cut(const QPainterPath& path, const std::vector<StrokeRun>& runs, const QRectF& area,
    double margin)
{
    const QRectF reach = area.adjusted(-margin, -margin, margin, margin);
    const auto meets = [&](double x0, double y0, double x1, double y1) {
        return x1 >= reach.left() && x0 <= reach.right() && y1 >= reach.top() && y0 <= reach.bottom();
    };
    QPainterPath result;
    result.setFillRule(path.fillRule());
    // The last piece added: a piece right after it goes on from it.
    int lastKept = -2;
    for (const StrokeRun& run : runs) {
        if (!meets(run.box.left(), run.box.top(), run.box.right(), run.box.bottom()))
            continue;
        QPointF previous;
        if (run.from > 0) {
            const QPainterPath::Element e = path.elementAt(run.from - 1);
            previous = QPointF(e.x, e.y);
        }
        for (int i = run.from; i < run.to; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const QPointF p(e.x, e.y);
            if (!e.isMoveTo()
                && meets(std::min(previous.x(), p.x()), std::min(previous.y(), p.y()), std::max(previous.x(), p.x()),
                    std::max(previous.y(), p.y()))) {
                if (lastKept != i - 1)
                    result.moveTo(previous);
                result.lineTo(p);
                lastKept = i;
            }
            previous = p;
        }
    }
    return result;
}

} // namespace

std::shared_ptr<const ElementShape::Flat> ElementShape::flat(double tolerance) const
{
    QMutexLocker lock(&m_flatMutex);
    if (m_flat && m_flat->tolerance == tolerance)
        return m_flat;
    auto made = std::make_shared<Flat>();
    made->tolerance = tolerance;
    made->stroke = merged(CurveFlattener::flatten(stroke, tolerance), tolerance);
    if (arrowhead) {
        made->arrowhead.moveTo(arrowhead->wing1);
        made->arrowhead.lineTo(arrowhead->tip);
        made->arrowhead.lineTo(arrowhead->wing2);
    }
    if (dashes.size() == 2) {
        const auto cutStroke = DashSplitter::split(made->stroke, dashes[0], dashes[1], kStrokeDashes);
        const auto head = DashSplitter::split(made->arrowhead, dashes[0], dashes[1], kKeptPieces);
        if (cutStroke && head) {
            made->stroke = *cutStroke;
            made->arrowhead = *head;
            made->dashed = true;
        }
    }
    made->strokeRuns = runsOf(made->stroke);
    made->fill = CurveFlattener::flatten(fillOutline, tolerance);
    made->dots.setFillRule(Qt::WindingFill);
    if (!dotCentres.isEmpty()) {
        const QPolygonF polygon = disc(tolerance);
        for (const QPointF& centre : dotCentres) {
            made->dots.addPolygon(polygon.translated(centre));
            made->dots.closeSubpath();
        }
    }
    for (const QPolygonF& piece : dotPieces) {
        made->dots.addPolygon(piece);
        made->dots.closeSubpath();
    }
    m_flat = std::move(made);
    return m_flat;
}

QPainterPath ElementShape::flatStroke(double tolerance, const QRectF& area, double margin) const
{
    const std::shared_ptr<const Flat> f = flat(tolerance);
    if (!f->strokeRuns.empty())
        return cut(f->stroke, f->strokeRuns, area, margin);
    return privateCopy(f->stroke);
}

QPainterPath ElementShape::flatArrowhead(double tolerance) const
{
    return privateCopy(flat(tolerance)->arrowhead);
}

bool ElementShape::strokeIsDashed(double tolerance) const
{
    return flat(tolerance)->dashed;
}

QPainterPath ElementShape::flatFillOutline(double tolerance) const
{
    return privateCopy(flat(tolerance)->fill);
}

QPainterPath ElementShape::flatDots(double tolerance) const
{
    return privateCopy(flat(tolerance)->dots);
}

qsizetype ElementShape::cost() const
{
    // Paths twice over: the curves and their polylines.
    qsizetype pieces = 0;
    for (const QPolygonF& piece : dotPieces)
        pieces += piece.size();
    return 1 + 3 * (stroke.elementCount() + fillOutline.elementCount()) + hachure.elementCount() + crossHatch.elementCount()
        + 8 * dotCentres.size() + pieces
        + (text ? text->lineCount() : 0);
}

} // namespace korvel
