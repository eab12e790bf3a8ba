/*
 * Computes upright boxes around elements in stages that build on one another. The geometric box
 * comes first, in the element's own unturned axes; the drawn box widens it to a text's laid-out
 * size, while the painted box grows it by a margin that depends on the element's type. Rotation
 * comes last in both, so whatever is added before it turns with the element. An element refused by
 * the finite check gives nothing at each stage, and the unions pass over it. Text sizes come from
 * the shared TextBlockCache or from a shape the caller already holds.
 */
#include "render/ElementExtent.h"

#include "document/BoxGeometry.h"
#include "render/ElementRenderer.h"
#include "render/LockBadge.h"
#include "render/RenderCache.h"
#include "render/RoughRenderer.h"
#include "render/TextBlockCache.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Union that keeps zero-width or zero-height rectangles (QRectF's own
// union drops them).
QRectF unite(const QRectF& a, const QRectF& b)
{
    const double left = std::min(a.left(), b.left());
    const double top = std::min(a.top(), b.top());
    const double right = std::max(a.right(), b.right());
    const double bottom = std::max(a.bottom(), b.bottom());
    return QRectF(left, top, right - left, bottom - top);
}

const QList<ElementPoint>* pointsOf(const KorvelElement& e)
{
    if ((e.type == ElementType::line || e.type == ElementType::arrow) && e.linearData)
        return &e.linearData->points;
    if (e.type == ElementType::freedraw && e.freeDrawData)
        return &e.freeDrawData->points;
    return nullptr;
}

// The points are offsets from the element's position (x, y). An empty list would leave the
// infinite starting values in the result, so the caller checks for points first.
QRectF pointBounds(const QList<ElementPoint>& points, double x, double y)
{
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const ElementPoint& p : points) {
        left = std::min(left, p.x + x);
        right = std::max(right, p.x + x);
        top = std::min(top, p.y + y);
        bottom = std::max(bottom, p.y + y);
    }
    return QRectF(left, top, right - left, bottom - top);
}

// For a turned element mapRect gives the upright box around the turned rectangle, so the result
// can cover more than the element does.
QRectF rotated(const KorvelElement& e, const QRectF& local)
{
    return e.angle == 0 ? local : ElementRenderer::rotation(e).mapRect(local);
}

QRectF textBox(const KorvelElement& e, const TextBlock* text)
{
    // Without a layout the size is QSizeF's invalid -1 by -1, which loses to any ordinary width
    // and height below.
    const QSizeF natural = text ? text->naturalSize() : QSizeF();
    return QRectF(e.x, e.y, std::max(e.width, natural.width()), std::max(e.height, natural.height()));
}

bool hasText(const KorvelElement& e)
{
    return e.type == ElementType::text && e.textData && !e.textData->text.isEmpty();
}

QRectF localDrawn(const KorvelElement& e, const QRectF& geometric)
{
    // Only the layout is needed, and it is kept apart from the shape, which
    // a move makes anew.
    return hasText(e) ? unite(geometric, textBox(e, TextBlockCache::shared().forTextData(*e.textData).get()))
                      : geometric;
}

} // namespace

std::optional<QRectF> ElementExtent::geometric(const KorvelElement& e)
{
    if (!hasFiniteGeometry(e))
        return std::nullopt;
    QRectF box = normalizedBox(e);
    if (const QList<ElementPoint>* points = pointsOf(e); points && !points->isEmpty())
        box = unite(box, pointBounds(*points, e.x, e.y));
    return box;
}

std::optional<QRectF> ElementExtent::drawn(const KorvelElement& e)
{
    const auto box = geometric(e);
    if (!box)
        return std::nullopt;
    return rotated(e, localDrawn(e, *box));
}

std::optional<QRectF> ElementExtent::painted(const KorvelElement& e)
{
    // Tested before the cache is asked, so that no shape is requested for an element that has no
    // painted extent.
    if (e.type == ElementType::selection || !hasFiniteGeometry(e))
        return std::nullopt;
    return painted(e, *RenderCache::shared().shape(e));
}

std::optional<QRectF> ElementExtent::painted(const KorvelElement& e, const ElementShape& shape)
{
    if (e.type == ElementType::selection)
        return std::nullopt;
    const auto box = geometric(e);
    if (!box)
        return std::nullopt;
    // Stays in unturned axes until the return; the cases below change this box, the margin around
    // it, or both.
    QRectF local = *box;
    const double w = std::max(0.0, e.strokeWidth);
    // Miter joins reach at most half the limit of 10 stroke widths out; a
    // hairline is one device pixel, and a unit covers antialiasing.
    double margin = 5 * w + 1;
    switch (e.type) {
    case ElementType::rectangle:
    case ElementType::diamond:
    case ElementType::ellipse:
    case ElementType::line:
        if (e.roughness > 0)
            margin += 2 * RoughRenderer::amplitude(double(e.roughness), e.strokeWidth);
        break;
    // An arrow adds room for its head on top of the stroke and jitter: without roughness, width 2
    // gives 11 + 10 = 21, and width 4 gives 21 + 12 = 33.
    case ElementType::arrow:
        if (e.roughness > 0)
            margin += 2 * RoughRenderer::amplitude(double(e.roughness), e.strokeWidth);
        margin += std::max(10.0, 3 * e.strokeWidth);
        break;
    case ElementType::freedraw:
        // The curve's controls lie within a sixth of the points' span
        // outside them.
        local = local.adjusted(-local.width() / 6, -local.height() / 6, local.width() / 6, local.height() / 6);
        break;
    case ElementType::text:
        if (hasText(e)) {
            local = unite(local, textBox(e, shape.text.get()));
            // Replaces the stroke's margin rather than adding to it, as a text's overhang goes by
            // its font size: size 20 gives 6.
            margin = 0.25 * std::max(0.0, e.textData->fontSize) + 1;
        }
        break;
    case ElementType::frame:
        if (e.textData && !e.textData->text.isEmpty()) {
            const QSizeF label = TextBlockCache::shared().frameLabel(e.textData->text)->naturalSize();
            // The label starts 18 above the frame's top and is padded by 3, so one 12 high spans
            // 21 to 3 above it, before the margin of 2.
            local = unite(local, QRectF(QPointF(e.x, e.y - 18), label).adjusted(-3, -3, 3, 3));
        }
        margin = 2;
        break;
    case ElementType::image:
    case ElementType::selection:
        break;
    }
    local = local.adjusted(-margin, -margin, margin, margin);
    // Joined after the margin is applied, so the badge brings its own allowance of 1; still before
    // the turn, so it rotates with the element.
    if (e.locked)
        local = unite(local, LockBadge::rect(e).adjusted(-1, -1, 1, 1));
    return rotated(e, local);
}

std::optional<QRectF> ElementExtent::drawnUnion(const QList<KorvelElement>& elements)
{
    // Hands over the whole list before drawn asks the same cache for the texts one by one.
    TextBlockCache::shared().layOut(elements);
    std::optional<QRectF> result;
    for (const KorvelElement& e : elements)
        if (const auto box = drawn(e))
            result = result ? unite(*result, *box) : *box;
    return result;
}

// Needs no text layout beforehand, unlike drawnUnion, because geometric never looks at a text's
// natural size.
std::optional<QRectF> ElementExtent::geometricUnion(const QList<KorvelElement>& elements)
{
    std::optional<QRectF> result;
    for (const KorvelElement& e : elements)
        if (const auto box = geometric(e))
            result = result ? unite(*result, *box) : *box;
    return result;
}

} // namespace korvel
