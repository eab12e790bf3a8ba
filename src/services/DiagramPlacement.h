#pragma once

#include "document/KorvelElement.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace korvel {

// Where generated elements go and how the view frames them. Pure functions
// of the elements and sizes they are given.

// The box from the smallest x and y to the largest x + width and y + height,
// with the fields taken as they stand (negative sizes included); an empty
// list gives the empty box at (0, 0).
QRectF bounds(const QList<KorvelElement>& elements);

// How far to move `newElements` so that their box starts 120 units below
// the lowest bottom edge of the drawing's non-deleted elements, at their
// leftmost x, or at (80, 80) when there are none. `sceneElements` may hold
// soft-deleted elements; they are passed over.
QPointF placementOffset(const QList<KorvelElement>& newElements, const QList<KorvelElement>& sceneElements);

// The view transform that shows a world box in the canvas.
struct ViewportFrame {
    double zoom = 1;
    double scrollX = 0;
    double scrollY = 0;
    friend bool operator==(const ViewportFrame&, const ViewportFrame&) = default;
};

// The part of the key window's content that the canvas is taken to have
// free: 500 less wide (at least 400) and 120 less high (at least 300), or
// 700 by 680 when no window is active.
QSizeF availableCanvasArea(std::optional<QSizeF> keyWindowContent);

// The zoom (between 0.1 and 1) and scroll that show `box`, with 80 units
// around it, centred in `available`; nothing when the box is 0 wide or high.
std::optional<ViewportFrame> frameViewport(const QRectF& box, QSizeF available);

} // namespace korvel
