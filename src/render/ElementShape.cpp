/*
 * Turns an element into a shape that can be drawn repeatedly: build copies the few values that
 * define it, and outlines, hatch lines and dots are generated again from those values on request.
 * Strokes pass through trace, which flat turns into polylines for one tolerance and keeps with the
 * arrowhead and any ellipse fill; the queries beginning with flat read from there. Lazily made
 * data is guarded by m_flatMutex, or by each Flat's own mutex for its stroked outline, so const
 * calls may come from several threads. A process-wide byte count limits how many stroked outlines
 * stay in memory.
 */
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

#include <QPainterPathStroker>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace korvel {

namespace {

// Bytes of stroked outlines held by the Flat objects of every shape together. flatStrokeOutline
// adds to it and the Flat destructor subtracts, so both must use the same figure.
std::atomic<qsizetype> outlinesKept{0};

// An empty list passes, so a line without points still counts as finite.
bool finitePoints(const QList<ElementPoint>& points)
{
    for (const ElementPoint& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

// About the shape's own corner.
QPainterPath diamondOutline(QSizeF size)
{
    // The size keeps its sign, so a negative width puts the corners left of the origin. A size of
    // 10 by 6 gives (5,0), (10,3), (5,6) and (0,3).
    const double width = size.width(), height = size.height();
    QPainterPath path;
    path.moveTo(width * 0.5, 0);
    path.lineTo(width, height * 0.5);
    path.lineTo(width * 0.5, height);
    path.lineTo(0, height * 0.5);
    path.closeSubpath();
    return path;
}

// A dot of radius 1 as a polygon within `tolerance` of its circle.
QPolygonF disc(double tolerance)
{
    // An inscribed polygon of n sides strays 1 - cos(pi / n) from the unit circle, and this solves
    // for n. A tolerance of 0.02 gives pi / acos(0.98), about 15.7, so 16 sides. A tolerance of 0
    // divides by zero to infinity, which the clamp below turns into 64 before the conversion to
    // int.
    const double sides = std::ceil(M_PI / std::acos(std::max(-1.0, 1 - std::min(tolerance, 1.0))));
    const int n = int(std::clamp(sides, 4.0, 64.0));
    QPolygonF polygon;
    for (int i = 0; i < n; ++i)
        polygon.append(QPointF(std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n)));
    return polygon;
}

// The one dot polygon that dots are cut from, within a fiftieth of a unit
// of the circle.
const QPolygonF& fineDisc()
{
    // Initialised once even when several threads arrive together, and never changed afterwards, so
    // the reference can be shared without a lock.
    static const QPolygonF fine = disc(0.02);
    return fine;
}

// The area a one-unit pen with butt caps covers along each line.
QPainterPath bandsOf(const QList<QLineF>& lines)
{
    QPainterPath bands;
    // Each band's corners run in the same rotational sense whichever way its line points, so under
    // the winding rule overlapping bands add up instead of cutting holes in each other.
    bands.setFillRule(Qt::WindingFill);
    for (const QLineF& line : lines) {
        const double length = line.length();
        // A line without length has no direction, and the division below would give NaN corners.
        if (length == 0)
            continue;
        // The line's normal at half a unit. A line from (0,0) to (10,0) gives (0,0.5), hence a
        // band from y = -0.5 to y = 0.5.
        const QPointF half(-line.dy() / length / 2, line.dx() / length / 2);
        bands.addPolygon(QPolygonF({line.p1() + half, line.p2() + half, line.p2() - half, line.p1() - half}));
        bands.closeSubpath();
    }
    return bands;
}

} // namespace

// Expects the element already moved to the origin, as build does. Each early return before
// fillKept is set leaves the pattern to the renderer, which then generates just the visible part
// under a clip.
void ElementShape::buildClosed(const KorvelElement& e)
{
    m_type = e.type;
    m_trace = e.roughness <= 0 ? Trace::exactOutline : Trace::roughOutline;
    m_size = QSizeF(e.width, e.height);
    m_seed = e.seed;
    m_roughness = double(e.roughness);
    m_strokeWidth = e.strokeWidth;
    fillBox = normalizedBox(e);

    if (e.fillStyle == FillStyle::solid) {
        // A solid fill needs nothing prepared, since flatFillOutline makes its outline on demand.
        fillKept = true;
        return;
    }
    const ConvexOutline outline = patternOutline(ConvexOutline::Cutting::linesAndPoints);
    if (e.fillStyle == FillStyle::dots) {
        const double spacing = FillPattern::dotSpacing(e.strokeWidth);
        const double count = FillPattern::dotCount(fillBox, spacing);
        if (count < 0 || count > kKeptDots)
            return;
        const QList<QPointF> lattice = FillPattern::dotCentres(fillBox, spacing);
        m_dotSpacing = spacing;
        m_dotOnEdge.resize(lattice.size());
        // The outline is convex, so a dot lies wholly inside when each corner of its polygon does.
        // A set bit means the dot crosses the edge or lies outside altogether; cutDots later drops
        // the latter. Only the bits are stored, not the centres.
        for (qsizetype i = 0; i < lattice.size(); ++i) {
            bool inside = true;
            for (const QPointF& p : fineDisc())
                inside = inside && outline.contains(p + lattice[i]);
            m_dotOnEdge.setBit(i, !inside);
        }
        fillKept = true;
        return;
    }
    m_hachureGap = FillPattern::hachureGap(e.strokeWidth);
    m_crossHatch = e.fillStyle == FillStyle::crossHatch;
    const double count = FillPattern::hachureLineCount(fillBox, m_hachureGap);
    if (count < 0 || count > kKeptLines)
        return;
    const QList<double> lengths = StrokePen::dashLengths(e.strokeStyle, e.strokeWidth);
    // Zero stands for undashed hatch lines; the dash and its gap are taken only when the style
    // yields exactly two lengths.
    m_hachureDash = e.strokeWidth > 0 && lengths.size() == 2 ? lengths[0] : 0;
    m_hachureOff = m_hachureDash > 0 ? lengths[1] : 0;
    // Only whether the pieces are few enough to make on every draw is kept.
    const auto fits = [&](double sinTheta) {
        // Must make the same call as lineFamily, with the same limit. Otherwise a pattern accepted
        // here could come back empty when it is drawn.
        return outline
            .clippedLines(FillPattern::hachureLines(fillBox, FillPattern::kCos45, sinTheta, m_hachureGap),
                m_hachureDash, m_hachureOff, kKeptPieces)
            .has_value();
    };
    // With cross hatching both directions have to fit. If one does not, neither is kept, so the
    // two families are drawn by the same method.
    fillKept = fits(FillPattern::kSin45) && (!m_crossHatch || fits(-FillPattern::kSin45));
    return;
}

// Built anew at each call from the stored seed, size, roughness and stroke width, so no path has
// to be kept between draws.
RoughPath ElementShape::roughOutline() const
{
    const QRectF rect(QPointF(0, 0), m_size);
    switch (m_type) {
    case ElementType::rectangle:
        return RoughRenderer::roughRect(rect, m_seed, m_roughness, m_strokeWidth);
    case ElementType::diamond:
        return RoughRenderer::roughDiamond(rect, m_seed, m_roughness, m_strokeWidth);
    default:
        return RoughRenderer::roughEllipse(rect, m_seed, m_roughness, m_strokeWidth);
    }
}

// The cutting mode matters to the ellipse alone; the other shapes become plain polygons that serve
// lines, points and dot pieces alike.
ConvexOutline ElementShape::patternOutline(ConvexOutline::Cutting cutting) const
{
    switch (m_type) {
    case ElementType::ellipse:
        return ConvexOutline::ellipse(fillBox, cutting);
    case ElementType::diamond:
        return ConvexOutline::polygon(fillOutline().toFillPolygon());
    default:
        return ConvexOutline::polygon(QPolygonF(fillBox));
    }
}

QList<QLineF> ElementShape::lineFamily(double sinTheta) const
{
    return patternOutline(ConvexOutline::Cutting::linesAndPoints)
        .clippedLines(FillPattern::hachureLines(fillBox, FillPattern::kCos45, sinTheta, m_hachureGap), m_hachureDash,
            m_hachureOff, kKeptPieces)
        .value_or(QList<QLineF>());
}

QList<QLineF> ElementShape::hachureLines() const
{
    // fillKept is also true for solid and dotted fills, so the gap, set only for hatching, tells
    // them apart.
    return fillKept && m_hachureGap > 0 ? lineFamily(FillPattern::kSin45) : QList<QLineF>();
}

QList<QLineF> ElementShape::crossHatchLines() const
{
    return fillKept && m_hachureGap > 0 && m_crossHatch ? lineFamily(-FillPattern::kSin45) : QList<QLineF>();
}

void ElementShape::splitDots(QList<QPointF>& inside, QList<QPointF>& edge) const
{
    if (m_dotOnEdge.isEmpty())
        return;
    // The bits are matched to dots by index, so the lattice must come from the same box and
    // spacing that buildClosed used, in the same order.
    const QList<QPointF> lattice = FillPattern::dotCentres(fillBox, m_dotSpacing);
    inside.reserve(lattice.size());
    for (qsizetype i = 0; i < lattice.size() && i < m_dotOnEdge.size(); ++i)
        (m_dotOnEdge.testBit(i) ? edge : inside).append(lattice[i]);
}

QList<QPointF> ElementShape::dotCentres() const
{
    QList<QPointF> inside, edge;
    splitDots(inside, edge);
    return inside;
}

QList<QPointF> ElementShape::dotEdgeCentres() const
{
    QList<QPointF> inside, edge;
    splitDots(inside, edge);
    return edge;
}

QList<QPolygonF> ElementShape::dotPieces() const
{
    const auto kept = keptDotPieces();
    return kept ? *kept : QList<QPolygonF>();
}

std::shared_ptr<const QList<QPolygonF>> ElementShape::keptDotPieces() const
{
    // The pieces do not depend on the tolerance, so they are cut once per shape and stay when
    // m_flat is replaced. The result is null when no dot has its bit set. This mutex also guards
    // flat, so nothing called while it is held may ask for the flat form.
    QMutexLocker lock(&m_flatMutex);
    if (!m_dotPieces && m_dotOnEdge.count(true) > 0)
        m_dotPieces = std::make_shared<const QList<QPolygonF>>(cutDots(dotEdgeCentres()));
    return m_dotPieces;
}

QList<QPolygonF> ElementShape::cutDots(const QList<QPointF>& edge) const
{
    QList<QPolygonF> pieces;
    if (edge.isEmpty())
        return pieces;
    const ConvexOutline outline = patternOutline(ConvexOutline::Cutting::polygons);
    for (const QPointF& centre : edge) {
        QPolygonF cut = outline.clipped(fineDisc().translated(centre));
        // Fewer than three corners enclose no area; dots entirely outside the outline end here.
        if (cut.size() > 2) {
            // Kept with the shape: without the room the cut grew into.
            cut.squeeze();
            pieces.append(std::move(cut));
        }
    }
    pieces.squeeze();
    return pieces;
}

// Decides whether build makes anything at all. Opacity is not tested, because the renderer
// replaces a non-finite value itself.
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

ElementShape ElementShape::build(const KorvelElement& placed)
{
    ElementShape shape;
    shape.drawable = hasFiniteGeometry(placed);
    if (!shape.drawable)
        return shape;
    // Made about the element's own corner: moving the element leaves its
    // shape as it is, and the drawing translates it into place.
    KorvelElement e = placed;
    e.x = 0;
    e.y = 0;
    // Without a positive width dashes stays empty, and the stroke is not cut.
    if (e.strokeWidth > 0)
        shape.dashes = StrokePen::dashLengths(e.strokeStyle, e.strokeWidth);
    switch (e.type) {
    case ElementType::rectangle:
    case ElementType::diamond:
    case ElementType::ellipse:
        shape.buildClosed(e);
        break;
    case ElementType::line:
    case ElementType::arrow:
        if (e.linearData) {
            shape.m_points = e.linearData->points;
            // The straight and smooth traces read the first point, so a trace is chosen only with
            // two points or more.
            if (shape.m_points.size() >= 2)
                shape.m_trace = e.roughness <= 0 ? Trace::straight : Trace::rough;
            shape.m_seed = e.seed;
            shape.m_amplitude = RoughRenderer::amplitude(double(e.roughness), e.strokeWidth);
            if (e.type == ElementType::arrow)
                if (const auto wings = StrokeGeometry::arrowhead(
                        StrokeGeometry::absolutePoints(shape.m_points, 0, 0), e.strokeWidth))
                    shape.arrowhead = std::make_shared<const ArrowheadWings>(*wings);
        }
        break;
    case ElementType::freedraw:
        if (e.freeDrawData) {
            shape.m_points = e.freeDrawData->points;
            // Two points give a plain segment; the smooth curve starts at three.
            if (shape.m_points.size() >= 2)
                shape.m_trace = shape.m_points.size() == 2 ? Trace::straight : Trace::smooth;
        }
        break;
    case ElementType::text:
        if (e.textData && !e.textData->text.isEmpty())
            shape.text = TextBlockCache::shared().forTextData(*e.textData);
        break;
    // Nothing is generated for these: pictures and frames are drawn from the element itself, and a
    // selection is not drawn.
    case ElementType::image:
    case ElementType::frame:
    case ElementType::selection:
        break;
    }
    return shape;
}

// Leaves out the mutex, the flat form and the cut dot pieces, which the copy makes for itself when
// first asked. A new data member has to be added to this list, or copies silently get its default.
ElementShape::ElementShape(const ElementShape& other)
    : drawable(other.drawable)
    , fillBox(other.fillBox)
    , arrowhead(other.arrowhead)
    , dashes(other.dashes)
    , fillKept(other.fillKept)
    , text(other.text)
    , m_type(other.m_type)
    , m_crossHatch(other.m_crossHatch)
    , m_hachureGap(other.m_hachureGap)
    , m_hachureDash(other.m_hachureDash)
    , m_hachureOff(other.m_hachureOff)
    , m_dotSpacing(other.m_dotSpacing)
    , m_dotOnEdge(other.m_dotOnEdge)
    , m_points(other.m_points)
    , m_trace(other.m_trace)
    , m_seed(other.m_seed)
    , m_amplitude(other.m_amplitude)
    , m_size(other.m_size)
    , m_roughness(other.m_roughness)
    , m_strokeWidth(other.m_strokeWidth)
{
}

// A line's stroke into `sink` (a painter path or a flat stroke): straight
// through its points, two rough strokes per segment each seeded by its
// index, or the smooth free-hand curve.
template <class Sink>
void ElementShape::trace(Sink& sink) const
{
    const QList<QPointF> p = StrokeGeometry::absolutePoints(m_points, 0, 0);
    switch (m_trace) {
    case Trace::none:
        return;
    case Trace::straight:
        sink.moveTo(p.first());
        for (qsizetype i = 1; i < p.size(); ++i)
            sink.lineTo(p[i]);
        return;
    case Trace::rough:
        for (qsizetype i = 0; i + 1 < p.size(); ++i)
            for (const RoughRenderer::Stroke& s : RoughRenderer::segmentStrokes(p[i], p[i + 1], m_seed, i, m_amplitude)) {
                // Each rough stroke starts with its own move, so neighbouring strokes are not
                // joined.
                sink.moveTo(s.from);
                sink.quadTo(s.control, s.to);
            }
        return;
    case Trace::exactOutline:
        sink.addPath(fillOutline());
        return;
    case Trace::roughOutline:
        for (const RoughCommand& c : roughOutline()) {
            if (c.kind == RoughCommand::Kind::move)
                sink.moveTo(c.to);
            else
                sink.quadTo(c.control, c.to);
        }
        return;
    case Trace::smooth:
        // One move is enough, because each cubic piece continues from the end of the one before.
        // Every piece gets the whole point list and its index.
        sink.moveTo(p.first());
        for (qsizetype k = 0; k + 1 < p.size(); ++k) {
            const CubicSegment s = StrokeGeometry::freeDrawPiece(p, k);
            sink.cubicTo(s.control1, s.control2, s.to);
        }
        return;
    }
}

QPainterPath ElementShape::outline() const
{
    QPainterPath path;
    trace(path);
    return path;
}

std::shared_ptr<const ElementShape::Flat> ElementShape::flat(double tolerance) const
{
    QMutexLocker lock(&m_flatMutex);
    // One tolerance is kept at a time and compared exactly: asking for 0.1, 0.2 and then 0.1 again
    // builds three times. Building under the lock makes other threads wait for the result rather
    // than repeat the work.
    if (m_flat && m_flat->tolerance == tolerance)
        return m_flat;
    auto made = std::make_shared<Flat>();
    made->tolerance = tolerance;
    made->stroke = FlatStroke(tolerance);
    made->stroke.reserve(2 * m_points.size());
    trace(made->stroke);
    if (arrowhead) {
        made->arrowhead.moveTo(arrowhead->wing1);
        made->arrowhead.lineTo(arrowhead->tip);
        made->arrowhead.lineTo(arrowhead->wing2);
    }
    const auto head = dashes.size() == 2 ? DashSplitter::split(made->arrowhead, dashes[0], dashes[1], kKeptPieces)
                                         : std::nullopt;
    // Stroke and arrowhead are dashed together or not at all. The stroke receives dashes only if
    // the head could be split, and the split head is used only if the stroke took them. The
    // renderer leaves dashing to the pen when isDashed is false, so pieces cut already would be
    // dashed a second time.
    made->stroke.finish(head ? dashes : QList<double>(), kStrokeDashes);
    if (made->stroke.isDashed())
        made->arrowhead = *head;
    // An outline of straight sides is its own flat form, made when asked
    // for; an empty path takes no memory.
    if (m_type == ElementType::ellipse)
        made->fill = privateCopy(CurveFlattener::flatten(fillOutline(), tolerance));
    // Callers still holding the former Flat keep it alive; its outline bytes are given back when
    // the last of them lets go.
    m_flat = std::move(made);
    return m_flat;
}

QPainterPath ElementShape::hachure() const
{
    return bandsOf(hachureLines());
}

QPainterPath ElementShape::crossHatch() const
{
    return bandsOf(crossHatchLines());
}

QPainterPath ElementShape::flatStroke(double tolerance, const QRectF& area, double margin) const
{
    return flat(tolerance)->stroke.path(area, margin);
}

std::shared_ptr<const FlatStroke> ElementShape::flatStrokePieces(double tolerance) const
{
    auto made = flat(tolerance);
    // Points at the stroke but shares ownership of the whole Flat, so the pieces stay valid if
    // another thread replaces m_flat meanwhile.
    return std::shared_ptr<const FlatStroke>(made, &made->stroke);
}

QPainterPath ElementShape::flatStrokeOutline(double tolerance, const QPen& pen) const
{
    const auto made = flat(tolerance);
    // A separate mutex, so a slow stroking does not hold up callers that need only the flat form.
    // The kept outline is not compared with the pen: calls for one shape must bring the same
    // width, dashes and joins, while the colour may differ.
    QMutexLocker lock(&made->outlineMutex);
    if (made->outline)
        return privateCopy(*made->outline);
    QPainterPath outline = QPainterPathStroker(pen).createStroke(made->stroke.path(QRectF(), 0));
    const qsizetype bytes = qsizetype(sizeof(QPainterPath::Element)) * outline.elementCount();
    // Beyond the bound an outline is made for each draw, the same each time.
    if (outlinesKept.fetch_add(bytes) + bytes > kKeptOutlineBytes) {
        // The bytes are reserved before the test, so two threads cannot both claim the last free
        // room; the one that exceeds the bound takes its reservation back here.
        outlinesKept.fetch_sub(bytes);
        return outline;
    }
    made->outlineBytes = bytes;
    made->outline = privateCopy(outline);
    return outline;
}

ElementShape::Flat::~Flat()
{
    outlinesKept.fetch_sub(outlineBytes);
}

qsizetype ElementShape::keptOutlineBytes()
{
    // A momentary figure, which can include a reservation about to be withdrawn.
    return outlinesKept.load();
}

qsizetype ElementShape::flatStrokePoints(double tolerance) const
{
    return flat(tolerance)->stroke.pointCount();
}

QPainterPath ElementShape::flatArrowhead(double tolerance) const
{
    return privateCopy(flat(tolerance)->arrowhead);
}

bool ElementShape::strokeIsDashed(double tolerance) const
{
    return flat(tolerance)->stroke.isDashed();
}

QPainterPath ElementShape::flatFillOutline(double tolerance) const
{
    // Rectangles and diamonds avoid flat, which would also build the stroke.
    if (m_type != ElementType::ellipse)
        return fillOutline();
    return privateCopy(flat(tolerance)->fill);
}

QPainterPath ElementShape::fillOutline() const
{
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    switch (m_type) {
    case ElementType::rectangle:
        outline.addRect(fillBox);
        break;
    case ElementType::diamond:
        outline = diamondOutline(m_size);
        // The assignment above brought in the new path's default odd-even rule, so the winding
        // rule is set again.
        outline.setFillRule(Qt::WindingFill);
        break;
    case ElementType::ellipse:
        outline.addEllipse(fillBox);
        break;
    default:
        return QPainterPath();
    }
    return outline;
}

template <class Add>
void ElementShape::traceDots(double tolerance, const Add& add) const
{
    if (m_dotOnEdge.isEmpty())
        return;
    // The whole dots straight from the lattice, in its order.
    const QList<QPointF> lattice = FillPattern::dotCentres(fillBox, m_dotSpacing);
    // Only whole dots follow the requested tolerance; pieces at the edge keep the detail of
    // fineDisc.
    const QPolygonF polygon = disc(tolerance);
    for (qsizetype i = 0; i < lattice.size() && i < m_dotOnEdge.size(); ++i)
        if (!m_dotOnEdge.testBit(i))
            add(polygon, lattice[i]);
    // The pieces already lie in the shape's coordinates, hence the zero offset.
    if (const auto pieces = keptDotPieces())
        for (const QPolygonF& piece : *pieces)
            add(piece, QPointF());
}

QPainterPath ElementShape::flatDots(double tolerance) const
{
    QPainterPath dots;
    dots.setFillRule(Qt::WindingFill);
    traceDots(tolerance, [&](const QPolygonF& polygon, QPointF offset) {
        dots.addPolygon(offset.isNull() ? polygon : polygon.translated(offset));
        dots.closeSubpath();
    });
    return dots;
}

void ElementShape::flatDots(double tolerance, PolygonRasterizer::Polygons& polygons) const
{
    // The offset is handed on as it is, so no translated polygon is made for each dot.
    traceDots(tolerance, [&](const QPolygonF& polygon, QPointF offset) { polygons.addClosed(polygon, offset); });
}

qsizetype ElementShape::cost() const
{
    // Paths twice over: the curves and their polylines.
    // A line's polyline has about four points per rough stroke, two
    // strokes per point.
    const qsizetype traced = m_points.size() * (m_trace == Trace::rough ? 8 : 2);
    const qsizetype outline = m_type == ElementType::ellipse ? 13 : m_type == ElementType::selection ? 0 : 5;
    // A solid rectangle comes to 1 + 6 * 5 = 31. Dots add one per 64 bits plus a full fineDisc for
    // each edge dot, counted without cutting: 1000 dots with 50 at the edge add 15 + 50 * 16 =
    // 815.
    return 1 + 6 * outline + traced
        + m_dotOnEdge.size() / 64 + m_dotOnEdge.count(true) * fineDisc().size()
        + (text ? text->lineCount() : 0);
}

} // namespace korvel
