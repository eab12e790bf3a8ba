/*
 * Boils an element down to the values its shape depends on and builds a shape only when no equal
 * key is kept. A lookup goes from Key::of through qHash and operator== to the bounded store.
 * Key::of, operator== and fingerprint() each name the fields by hand, so a new input of a shape
 * must be added to all three: left out of the comparison, it would hand one element another's
 * shape.
 */
#include "render/RenderCache.h"

#include "document/ElementFingerprint.h"
#include "render/TextBlockCache.h"

#include <cmath>
#include <cstring>

namespace korvel {

namespace {

// Bitwise, so that -0 and 0 (which can draw differently) are two keys.
bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

bool samePoints(const QList<ElementPoint>& a, const QList<ElementPoint>& b)
{
    // The key's points are an implicitly shared copy of the element's list, so an unedited line
    // can be found equal here without reading a point.
    if (a.isSharedWith(b))
        return true;
    if (a.size() != b.size())
        return false;
    return std::memcmp(a.constData(), b.constData(), sizeof(ElementPoint) * size_t(a.size())) == 0;
}

bool sameText(const std::optional<TextElementData>& a, const std::optional<TextElementData>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a
        || (same(a->fontSize, b->fontSize) && a->fontFamily == b->fontFamily && a->textAlign == b->textAlign
            && a->text == b->text);
}

} // namespace

RenderCache::Key RenderCache::Key::of(const KorvelElement& e)
{
    Key key;
    key.type = e.type;
    // Only finiteness is kept of the position and angle: a move from x 10 to x 500 leaves the key
    // equal, while an x that turns NaN changes it.
    key.placed = std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.angle);
    key.width = e.width;
    key.height = e.height;
    key.seed = e.seed;
    key.roughness = e.roughness;
    key.strokeWidth = e.strokeWidth;
    key.strokeStyle = e.strokeStyle;
    key.fillStyle = e.fillStyle;
    if (e.linearData) {
        key.hasLinearPoints = true;
        key.points = e.linearData->points;
    }
    if (e.freeDrawData) {
        key.hasFreeDrawPoints = true;
        // With both kinds of data the linear points stand, though both flags are set.
        if (!e.linearData)
            key.points = e.freeDrawData->points;
    }
    if (e.type == ElementType::text)
        key.text = e.textData;
    return key;
}

quint64 RenderCache::Key::fingerprint() const
{
    Fingerprint f;
    f.add(type);
    f.add(placed);
    f.add(width);
    f.add(height);
    f.add(seed);
    f.add(roughness);
    f.add(strokeWidth);
    f.add(strokeStyle);
    f.add(fillStyle);
    f.add(hasLinearPoints);
    f.add(hasFreeDrawPoints);
    addPoints(f, points);
    f.add(text.has_value());
    if (text)
        addText(f, *text);
    return f.value();
}

bool operator==(const RenderCache::Key& a, const RenderCache::Key& b)
{
    return a.type == b.type && a.placed == b.placed && same(a.width, b.width)
        && same(a.height, b.height) && a.seed == b.seed && a.roughness == b.roughness
        && same(a.strokeWidth, b.strokeWidth) && a.strokeStyle == b.strokeStyle && a.fillStyle == b.fillStyle
        && a.hasLinearPoints == b.hasLinearPoints && a.hasFreeDrawPoints == b.hasFreeDrawPoints
        && samePoints(a.points, b.points) && sameText(a.text, b.text);
}

size_t qHash(const RenderCache::Key& key, size_t seed)
{
    // Equal keys must hash alike, but not the reverse: the text alignment and the two point flags
    // are left out, and keys that differ only there are told apart by operator==.
    seed = qHashMulti(seed, int(key.type), key.placed, key.width, key.height, key.seed, key.roughness,
        key.strokeWidth, int(key.strokeStyle), int(key.fillStyle), key.points.size());
    for (const ElementPoint& p : key.points)
        seed = qHashMulti(seed, p.x, p.y);
    if (key.text)
        seed = qHashMulti(seed, key.text->text, key.text->fontSize, int(key.text->fontFamily));
    return seed;
}

RenderCache::RenderCache(qsizetype costLimit)
    : m_shapes(costLimit)
{
}

RenderCache& RenderCache::shared()
{
    static RenderCache cache;
    return cache;
}

std::shared_ptr<const ElementShape> RenderCache::shape(const KorvelElement& element)
{
    Key key = Key::of(element);
    // Counted before the key is moved from. The count joins the cost because the key holds the
    // points too: 1,000 points add 1,000 to the shape's own cost.
    const qsizetype points = key.points.size();
    return m_shapes.find(
        std::move(key), [&] { return ElementShape::build(element); },
        [points](const ElementShape& shape) { return shape.cost() + points; });
}

void RenderCache::clear()
{
    m_shapes.clear();
    // The shapes' texts are laid out in a cache of their own.
    if (this == &shared())
        TextBlockCache::shared().clear();
}

qsizetype RenderCache::size() const
{
    return m_shapes.size();
}

} // namespace korvel
