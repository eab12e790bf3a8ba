#include "render/ElementRenderer.h"
#include "render/PathCopy.h"

#include "document/BoxGeometry.h"
#include "render/CurveFlattener.h"
#include "render/FillPattern.h"
#include "render/HatchRasterizer.h"
#include "render/LockBadge.h"
#include "render/PolygonRasterizer.h"
#include "render/RenderCache.h"
#include "render/StrokePen.h"
#include "render/StrokeRasterizer.h"
#include "render/TextBlockCache.h"
#include "render/WideStroke.h"

#include <QPaintDevice>
#include <QTextBoundaryFinder>
#include <cmath>
#include <limits>

namespace korvel {

namespace {

// Upper bounds of what one element draws in one go: beyond them the pattern
// is far below a pixel apart and is drawn as the even tint it looks like.
constexpr qsizetype kDrawnLines = 65536;
constexpr qsizetype kDrawnDots = 262144;

const QColor kPlaceholderGray = QColor::fromRgbF(0.5, 0.5, 0.5);
const QColor kSystemBlue(0, 122, 255);

qsizetype characterCount(const QString& text)
{
    bool simple = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || c == u'\r')
            simple = false;
    if (simple)
        return text.size();
    qsizetype count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A 64-bit hexadecimal scan: white space first, an optional "0x", then
// digits up to the first other character; too many digits saturate.
quint64 scanHex(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')
        && hexDigit(text[i + 2]) >= 0)
        i += 2;
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            overflow = true;
        value = (value << 4) | quint64(digit);
    }
    return overflow ? std::numeric_limits<quint64>::max() : value;
}

// Device pixels per world unit at most, in any direction.
double deviceScale(const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    return std::sqrt(t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22());
}

// Device pixels a world unit spans under a transform that scales alike in
// every direction, from the measure above.
double unitPixels(double deviceScale)
{
    return deviceScale / M_SQRT2;
}

// The part of the world the painter can reach, in its current coordinates.
QRectF drawnArea(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    bool invertible = false;
    const QTransform toLocal = painter.deviceTransform().inverted(&invertible);
    if (!device || !invertible)
        return {};
    const double ratio = std::max(1.0, device->devicePixelRatio());
    QRectF area = toLocal.mapRect(QRectF(0, 0, device->width() * ratio, device->height() * ratio));
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    return area;
}

bool invertible(const QTransform& transform)
{
    bool invertible = false;
    (void)transform.inverted(&invertible);
    return invertible;
}

// A wide stroke of more points than this is not left to Qt, which outlines
// a wide stroke whole before filling it, for a million-point scribble in
// gigabytes and minutes. A solid pen is drawn by the stroke rasterizer,
// which outlines each piece where it lies; a pen that dashes itself goes
// tile by tile of device pixels, each tile with only the pieces near it.
constexpr qsizetype kTiledPoints = 65536;
constexpr int kTile = 256;

// The outline and the arrowhead, dashed by the shape's own cut when it has
// one, else by the pen.
void strokeOutline(QPainter& painter, const ElementShape& shape, const QColor& color, double width, double scale)
{
    const double tolerance = CurveFlattener::toleranceFor(scale);
    // The kept pieces answer every question about the stroke from one look
    // into the shape.
    const auto pieces = shape.flatStrokePieces(tolerance);
    const QPen pen = StrokePen::make(color, width, pieces->isDashed() ? QList<double>() : shape.dashes);
    const QRectF drawn = drawnArea(painter);
    const auto area = [&] { return drawn; };
    // Miter joins reach at most five stroke widths from their point (limit
    // 10); antialiasing one pixel more.
    const double margin = 5 * std::max(0.0, width) + 2 / std::max(scale, 1e-9);
    const QTransform toDevice = painter.worldTransform();
    // A pen of a device pixel or less is drawn as hairlines, fast however
    // dense, and its antialiasing would change where a tile's side cut it.
    const bool wide = width * scale > 2;
    const QRect device = toDevice.mapRect(drawn).toAlignedRect();
    const qsizetype points = pieces->pointCount();
    if (width * unitPixels(scale) <= 1 && pen.style() == Qt::SolidLine && points <= kTiledPoints
        && HatchRasterizer::canDraw(painter)) {
        // Laid down a device pixel wide, as Qt draws such a pen, but the
        // same wherever a partial redraw's clip cuts it, which Qt's hairlines
        // are not.
        HatchRasterizer::Pieces hairlines;
        pieces->trace(drawn, margin, hairlines);
        if (shape.arrowhead)
            hairlines.add(shape.flatArrowhead(tolerance));
        HatchRasterizer::fill(painter, {hairlines.lines()}, 1 / unitPixels(scale), color);
        return;
    }
    // Traced from the kept pieces straight into the rasterizer: no path of
    // them is built.
    const auto rasterizeStroke = [&] {
        StrokeRasterizer::Polyline line(toDevice);
        pieces->trace(drawn, margin, line);
        StrokeRasterizer::stroke(painter, line, width, color, pen.miterLimit(), device);
    };
    const bool moderate = width * unitPixels(scale) > 1 && width * scale < WideStroke::kWidePixels;
    if (moderate && points <= FlatStroke::kCutPoints && pen.style() == Qt::SolidLine
        && HatchRasterizer::canDraw(painter)) {
        // Outlined piece by piece straight into coverage: Qt's fill of a
        // whole rough outline, which overlaps itself at every turn, cost
        // several times as much.
        rasterizeStroke();
        if (shape.arrowhead) {
            StrokeRasterizer::Polyline head(toDevice);
            head.add(shape.flatArrowhead(tolerance));
            StrokeRasterizer::stroke(painter, head, width, color, pen.miterLimit(), device);
        }
        return;
    }
    if (moderate && points <= FlatStroke::kCutPoints) {
        // Qt would outline this pen on every draw; the outline is kept.
        painter.fillPath(shape.flatStrokeOutline(tolerance, pen), pen.brush());
    } else if (!wide || points <= kTiledPoints || !invertible(toDevice)) {
        WideStroke::stroke(painter, shape.flatStroke(tolerance, drawn, margin), pen, scale, area);
    } else if (pen.style() == Qt::SolidLine && width * scale < WideStroke::kWidePixels
        && StrokeRasterizer::canDraw(painter)) {
        rasterizeStroke();
    } else {
        // Each tile's pixels are those of the whole stroke: the cut keeps
        // every piece that reaches them.
        const QTransform toWorld = toDevice.inverted();
        for (int top = device.top(); top <= device.bottom(); top += kTile)
            for (int left = device.left(); left <= device.right(); left += kTile) {
                const QRect tile = QRect(left, top, kTile, kTile) & device;
                const QRectF tileArea = toWorld.mapRect(QRectF(tile)) & drawn;
                painter.save();
                painter.setWorldTransform(QTransform());
                painter.setClipRect(tile, Qt::IntersectClip);
                painter.setWorldTransform(toDevice);
                WideStroke::stroke(painter, shape.flatStroke(tolerance, tileArea, margin), pen, scale,
                    [&] { return tileArea; });
                painter.restore();
            }
    }
    if (shape.arrowhead)
        WideStroke::stroke(painter, shape.flatArrowhead(tolerance), pen, scale, area);
}

// Hachure lines made for the visible part only, cut by the painter's clip,
// or the even tint they make when too many to draw.
void drawLineFamilyIn(QPainter& painter, const ElementShape& shape, double sinTheta, double gap, double period,
    const QRectF& area, double tintCoverage, const QColor& color)
{
    const auto lines = FillPattern::hachureLinesIn(shape.fillBox, FillPattern::kCos45, sinTheta, gap, area, kDrawnLines);
    if (lines) {
        painter.drawLines(FillPattern::trimmed(*lines, shape.fillBox & area, period));
        return;
    }
    QColor tint = color;
    tint.setAlphaF(color.alphaF() * tintCoverage);
    painter.fillRect(shape.fillBox & area, tint);
}

// Closed polygons filled by their own coverage when small on the device,
// as most are in a drawing seen whole, else by Qt. Which of the two draws
// depends on the shape alone, never on the clip, so that every band of a
// partial redraw chooses alike.
void fillPolygons(QPainter& painter, const QPainterPath& polygons, const QColor& color)
{
    if (HatchRasterizer::canDraw(painter)) {
        PolygonRasterizer::Polygons onDevice(painter.worldTransform());
        onDevice.add(polygons);
        if (onDevice.fits()) {
            PolygonRasterizer::fill(painter, onDevice, color);
            return;
        }
    }
    painter.fillPath(polygons, color);
}

// A fill pattern kept with the shape is already cut to the outline.
void drawKeptPattern(QPainter& painter, const KorvelElement& e, const ElementShape& shape, const QColor& strokeColor,
    const QColor& fillColor, double tolerance, SharedFill* shared)
{
    if (e.fillStyle == FillStyle::dots) {
        // Laid straight into the rasterizer: a path of a hundred dots cost
        // more to build than to fill.
        if (HatchRasterizer::canDraw(painter)) {
            PolygonRasterizer::Polygons onDevice(painter.worldTransform());
            shape.flatDots(tolerance, onDevice);
            if (onDevice.fits()) {
                PolygonRasterizer::fill(painter, onDevice, fillColor);
                return;
            }
        }
        painter.fillPath(shape.flatDots(tolerance), fillColor);
        return;
    }
    const bool cross = e.fillStyle == FillStyle::crossHatch;
    if (HatchRasterizer::canDraw(painter)) {
        if (const SharedFill::Lines* lines = shared ? shared->of(shape) : nullptr) {
            HatchRasterizer::fill(painter, {&lines->hachure, cross ? &lines->crossing : nullptr}, 1, strokeColor);
            return;
        }
        const QList<QLineF> hachure = shape.hachureLines();
        const QList<QLineF> crossing = cross ? shape.crossHatchLines() : QList<QLineF>();
        HatchRasterizer::fill(painter, {&hachure, cross ? &crossing : nullptr}, 1, strokeColor);
        return;
    }
    painter.fillPath(shape.hachure(), strokeColor);
    if (cross)
        painter.fillPath(shape.crossHatch(), strokeColor);
}

void fillShape(QPainter& painter, const KorvelElement& e, const ElementShape& shape, const QColor& strokeColor,
    const QColor& fillColor, double tolerance, SharedFill* shared)
{
    if (e.backgroundColor == QLatin1String("transparent"))
        return;
    if (e.fillStyle == FillStyle::solid) {
        fillPolygons(painter, shape.flatFillOutline(tolerance), fillColor);
        return;
    }
    if (shape.fillKept) {
        drawKeptPattern(painter, e, shape, strokeColor, fillColor, tolerance, shared);
        return;
    }
    painter.save();
    painter.setClipPath(privateCopy(shape.fillOutline()), Qt::IntersectClip);
    const QRectF area = drawnArea(painter);
    const double w = e.strokeWidth;
    if (e.fillStyle == FillStyle::dots) {
        const double spacing = FillPattern::dotSpacing(w);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fillColor);
        const auto dots = FillPattern::dotCentresIn(shape.fillBox, spacing, area, kDrawnDots);
        if (dots) {
            QPainterPath path;
            for (const QPointF& c : *dots)
                path.addEllipse(QRectF(c.x() - 1, c.y() - 1, 2, 2));
            painter.drawPath(path);
        } else {
            QColor tint = fillColor;
            tint.setAlphaF(fillColor.alphaF() * std::min(1.0, M_PI / (spacing * spacing)));
            painter.fillRect(shape.fillBox & area, tint);
        }
    } else {
        const QList<double> dashes = StrokePen::dashLengths(e.strokeStyle, w);
        painter.setPen(StrokePen::make(strokeColor, 1, dashes));
        const double gap = FillPattern::hachureGap(w);
        const double period = (w > 0 && dashes.size() == 2) ? dashes[0] + dashes[1] : 0;
        const double duty = period > 0 ? dashes[0] / period : 1;
        const double coverage = std::min(1.0, duty / gap);
        drawLineFamilyIn(painter, shape, FillPattern::kSin45, gap, period, area, coverage, strokeColor);
        if (e.fillStyle == FillStyle::crossHatch)
            drawLineFamilyIn(painter, shape, -FillPattern::kSin45, gap, period, area, coverage, strokeColor);
    }
    painter.restore();
}

void drawPlaceholder(QPainter& painter, const KorvelElement& e)
{
    painter.setPen(StrokePen::make(kPlaceholderGray, e.strokeWidth, {5, 5}));
    painter.setBrush(Qt::NoBrush);
    const QRectF box = normalizedBox(e);
    QPainterPath outline;
    outline.addRect(box);
    painter.drawPath(outline);
    QPainterPath diagonals;
    diagonals.moveTo(box.topLeft());
    diagonals.lineTo(box.bottomRight());
    diagonals.moveTo(box.topRight());
    diagonals.lineTo(box.bottomLeft());
    painter.drawPath(diagonals);
}

void drawFrame(QPainter& painter, const KorvelElement& e)
{
    QColor stroke = kSystemBlue;
    stroke.setAlphaF(0.5);
    painter.setPen(StrokePen::make(stroke, 1.5, {6, 4}));
    painter.setBrush(Qt::NoBrush);
    QPainterPath outline;
    outline.addRect(normalizedBox(e));
    painter.drawPath(outline);
    if (e.textData && !e.textData->text.isEmpty()) {
        const auto label = TextBlockCache::shared().frameLabel(e.textData->text);
        label->draw(painter, QRectF(QPointF(e.x, e.y - 18), label->naturalSize()), TextAlign::left, kSystemBlue,
            drawnArea(painter));
    }
}

void drawImage(QPainter& painter, const KorvelElement& e, const QImage& image)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(normalizedBox(e), image);
    painter.restore();
}

} // namespace

QColor ElementRenderer::colorFromHex(const QString& text)
{
    if (text == QLatin1String("transparent"))
        return QColor(0, 0, 0, 0);
    // The common "#rrggbb" directly, without copies.
    if (text.size() == 7 && text[0] == u'#') {
        int value = 0;
        bool digits = true;
        for (qsizetype i = 1; i < 7 && digits; ++i) {
            const int digit = hexDigit(text[i]);
            digits = digit >= 0;
            value = (value << 4) | digit;
        }
        if (digits)
            return QColor((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    }
    QString hex = text.trimmed();
    if (hex.startsWith(u'#'))
        hex.remove(0, 1);
    const qsizetype count = characterCount(hex);
    if (count <= 5)
        return QColor(0, 0, 0);
    const quint64 value = scanHex(hex);
    const int alpha = count == 8 ? int((value >> 24) & 0xff) : 255;
    return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff), alpha);
}

QTransform ElementRenderer::rotation(const KorvelElement& e)
{
    if (e.angle == 0)
        return {};
    const double cx = (e.width * 0.5) + e.x;
    const double cy = (e.height * 0.5) + e.y;
    const double c = std::cos(e.angle);
    const double s = std::sin(e.angle);
    return QTransform::fromTranslate(-cx, -cy) * QTransform(c, s, -s, c, 0, 0) * QTransform::fromTranslate(cx, cy);
}

void ElementRenderer::drawElement(const KorvelElement& element, QPainter& painter, ImageStore* images)
{
    if (element.type == ElementType::selection)
        return;
    const auto shape = RenderCache::shared().shape(element);
    std::optional<QImage> image;
    if (element.type == ElementType::image && images && shape->drawable)
        image = images->image(element.fileId);
    drawElement(element, *shape, painter, image ? &*image : nullptr);
}

void ElementRenderer::drawElement(
    const KorvelElement& e, const ElementShape& shape, QPainter& painter, const QImage* image, SharedFill* fill)
{
    if (e.type == ElementType::selection || !shape.drawable)
        return;
    // Outlines and fills leave the painter as they found it but for its
    // transform, opacity and antialiasing, put back by hand: a save and
    // restore of its whole state, clip included, costs more than a small
    // element's own pixels. Texts, pictures and frames set pens and fonts.
    const bool outlined = e.type == ElementType::rectangle || e.type == ElementType::diamond
        || e.type == ElementType::ellipse || e.type == ElementType::line || e.type == ElementType::arrow
        || e.type == ElementType::freedraw;
    const QTransform placed = painter.worldTransform();
    const double opacity = painter.opacity();
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    if (!outlined) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
    }
    if (!antialiased)
        painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::isfinite(e.opacity) ? std::clamp(e.opacity, 0.0, 1.0) : 1.0);
    if (e.angle != 0)
        painter.setTransform(rotation(e), true);
    const QColor strokeColor = colorFromHex(e.strokeColor);
    const double scale = deviceScale(painter);
    // Shapes are made about the element's corner and drawn translated there.
    const QTransform unplaced = painter.transform();

    switch (e.type) {
    case ElementType::rectangle:
    case ElementType::diamond:
    case ElementType::ellipse:
        painter.translate(e.x, e.y);
        fillShape(painter, e, shape, strokeColor, colorFromHex(e.backgroundColor), CurveFlattener::toleranceFor(scale),
            fill);
        strokeOutline(painter, shape, strokeColor, e.strokeWidth, scale);
        break;
    case ElementType::line:
    case ElementType::arrow:
    case ElementType::freedraw:
        painter.translate(e.x, e.y);
        strokeOutline(painter, shape, strokeColor, e.strokeWidth, scale);
        break;
    case ElementType::text:
        if (shape.text) {
            const QSizeF natural = shape.text->naturalSize();
            const QRectF box(e.x, e.y, std::max(e.width, natural.width()), std::max(e.height, natural.height()));
            shape.text->draw(painter, box, e.textData->textAlign, strokeColor, drawnArea(painter));
        }
        break;
    case ElementType::image:
        if (image && !image->isNull())
            drawImage(painter, e, *image);
        else
            drawPlaceholder(painter, e);
        break;
    case ElementType::frame:
        drawFrame(painter, e);
        break;
    case ElementType::selection:
        break;
    }
    if (e.locked) {
        painter.setTransform(unplaced);
        LockBadge::draw(painter, e);
    }
    if (!outlined) {
        painter.restore();
        return;
    }
    painter.setWorldTransform(placed);
    painter.setOpacity(opacity);
    if (!antialiased)
        painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace korvel
