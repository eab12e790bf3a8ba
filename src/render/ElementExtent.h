#pragma once

#include "document/KorvelElement.h"
#include "render/ElementShape.h"

#include <QRectF>
#include <optional>

namespace korvel {

// How far an element reaches, at three levels. Each is nothing when the
// element's numbers are not all finite.
class ElementExtent {
public:
    // The normalised box together with the points of a line, arrow or
    // free-hand stroke.
    static std::optional<QRectF> geometric(const KorvelElement& element);

    // The geometric extent with a text at its natural size, turned with the
    // element's rotation: where the element's outline lies as drawn.
    static std::optional<QRectF> drawn(const KorvelElement& element);

    // Every place the element's pixels can reach: the drawn extent grown by
    // the jitter, half the stroke with its miter joins, the arrowhead, the
    // lock badge and a frame's label. Nothing for an element that draws
    // nothing (a selection). The canvas culls with it.
    static std::optional<QRectF> painted(const KorvelElement& element);
    // The same from the element's shape, made beforehand.
    static std::optional<QRectF> painted(const KorvelElement& element, const ElementShape& shape);

    // The union of the drawn extents of elements, or nothing when none has one.
    static std::optional<QRectF> drawnUnion(const QList<KorvelElement>& elements);
    static std::optional<QRectF> geometricUnion(const QList<KorvelElement>& elements);
};

} // namespace korvel
