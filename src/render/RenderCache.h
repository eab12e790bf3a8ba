#pragma once

#include "document/KorvelElement.h"
#include "render/BoundedCache.h"
#include "render/ElementShape.h"

#include <memory>

namespace korvel {

// Generated shapes of elements, keyed on the values of every input they are
// made from (kind, size, seed, roughness, stroke width and style, fill style,
// points, and a text's words, font and size), so an edit of any of them
// makes a new shape and nothing else does. Shapes are made about the
// element's own corner, so its position is no input: a moved element, and
// every element of the same size and style, shares one shape. Bounded: the
// least recently used shapes go first once the kept total passes the limit.
class RenderCache {
public:
    explicit RenderCache(qsizetype costLimit = 16'000'000);

    // The cache the renderer uses; the canvas clears it when the drawing is
    // replaced. Clearing it clears the shared text cache too.
    static RenderCache& shared();

    std::shared_ptr<const ElementShape> shape(const KorvelElement& element);
    void clear();
    qsizetype size() const;

    struct Key {
        ElementType type = ElementType::rectangle;
        // Whether the position and angle are finite numbers: an element
        // placed nowhere draws nothing, whatever its shape.
        bool placed = true;
        double width = 0, height = 0;
        qint64 seed = 0;
        qint64 roughness = 0;
        double strokeWidth = 0;
        StrokeStyle strokeStyle = StrokeStyle::solid;
        FillStyle fillStyle = FillStyle::solid;
        bool hasLinearPoints = false;
        bool hasFreeDrawPoints = false;
        QList<ElementPoint> points;
        std::optional<TextElementData> text;
        static Key of(const KorvelElement& element);
        // A digest that differs whenever the key does (bitwise), for telling
        // shapes apart without keeping the key.
        quint64 fingerprint() const;
        friend bool operator==(const Key& a, const Key& b);
    };

private:
    BoundedCache<Key, ElementShape> m_shapes;
};

size_t qHash(const RenderCache::Key& key, size_t seed = 0);

} // namespace korvel
