#pragma once

#include "document/KorvelElement.h"
#include "render/StrokeGeometry.h"
#include "render/TextBlock.h"

#include <QLineF>
#include <QMutex>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <optional>

namespace korvel {

// Everything generated for drawing one element that depends only on its
// geometry and style inputs, never on colours, opacity or rotation: built
// once and kept by the render cache. Coordinates are world units, before the
// element's rotation.
struct ElementShape {
    // False when a coordinate, size, angle, stroke width or font size is not
    // a finite number: such an element draws nothing at all.
    bool drawable = false;

    // Closed shapes: the exact outline that fills are computed on, and its
    // bounding box.
    QPainterPath fillOutline;
    QRectF fillBox;

    // Everything the element's stroke pass draws, rough or exact.
    QPainterPath stroke;
    // The stroke with its curves as polylines within `tolerance` (world
    // units); the polylines of the last two tolerances are kept.
    QPainterPath flatStroke(double tolerance) const;
    std::optional<ArrowheadWings> arrowhead;

    // Fill primitives over the whole box, trimmed to it, when there are few
    // enough to keep; otherwise they are made per draw for the visible part.
    bool fillKept = false;
    QList<QLineF> hachure;
    QList<QLineF> crossHatch;
    QList<QPointF> dots;

    std::optional<TextBlock> text;

    // Longest primitive lists kept with a shape.
    static constexpr qsizetype kKeptLines = 4096;
    static constexpr qsizetype kKeptDots = 16384;

    static ElementShape build(const KorvelElement& element);
    ElementShape() = default;
    ElementShape(const ElementShape& other);
    ElementShape& operator=(const ElementShape&) = delete;
    // A rough measure of the memory the shape holds, for the cache's bound.
    qsizetype cost() const;

private:
    struct Flat {
        double tolerance = 0;
        QPainterPath path;
    };
    mutable QMutex m_flatMutex;
    mutable Flat m_flat[2];
};

// Whether every number that places the element is finite.
bool hasFiniteGeometry(const KorvelElement& element);

} // namespace korvel
