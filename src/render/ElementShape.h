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
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

// A run of a flat stroke's elements and the box of its points (with the
// point before the run), so that cutting the stroke visits only the runs
// near the area drawn.
struct StrokeRun {
    int from = 0;
    int to = 0;
    QRectF box;
};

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
    // The stroke, the arrowhead, the fill outline and the dots with their
    // curves as polylines within `tolerance` (world units), each a private
    // copy; those of the last tolerance asked for are kept. Points of the
    // stroke closer together than the tolerance merge, so a stroke of a
    // million points costs what the device can show. A dashed stroke and
    // arrowhead come cut into their dashes, to be drawn with a solid pen,
    // unless there would be too many (`strokeIsDashed` false then: the pen
    // dashes). A long stroke comes cut to the pieces that pass within
    // `margin` of `area`; the pixels inside `area` are those of the whole.
    QPainterPath flatStroke(double tolerance, const QRectF& area, double margin) const;
    QPainterPath flatArrowhead(double tolerance) const;
    bool strokeIsDashed(double tolerance) const;
    QPainterPath flatFillOutline(double tolerance) const;
    QPainterPath flatDots(double tolerance) const;
    std::optional<ArrowheadWings> arrowhead;
    // The element's dash lengths in world units; empty for a solid stroke.
    QList<double> dashes;

    // Fill primitives cut to the outline by geometry, dashes already split
    // into pieces, when there are few enough to keep; otherwise they are made
    // per draw for the visible part and cut by a painter clip.
    bool fillKept = false;
    // Each family of hachure lines as the one-unit-wide bands its strokes
    // cover, filled rather than stroked: a fill comes out the same however a
    // partial redraw clips it, where Qt's thin-line stroking does not.
    QPainterPath hachure;
    QPainterPath crossHatch;
    // Dots wholly inside the outline by their centres; those crossing it as
    // polygons already cut.
    QList<QPointF> dotCentres;
    QList<QPolygonF> dotPieces;

    // Shared with the text cache, which bounds the memory layouts take.
    std::shared_ptr<const TextBlock> text;

    // Longest primitive lists kept with a shape.
    static constexpr qsizetype kKeptLines = 4096;
    static constexpr qsizetype kKeptPieces = 65536;
    // Most dashes a stroke is cut into; beyond, the pen dashes.
    static constexpr qsizetype kStrokeDashes = 4 << 20;
    // Strokes of more elements than this are cut to the area drawn.
    static constexpr int kCutElements = 4096;
    static constexpr qsizetype kKeptDots = 16384;

    static ElementShape build(const KorvelElement& element);
    ElementShape() = default;
    ElementShape(const ElementShape& other);
    ElementShape& operator=(const ElementShape&) = delete;
    // A rough measure of the memory the shape holds, for the cache's bound.
    qsizetype cost() const;

private:
    struct Flat {
        double tolerance = -1;
        QPainterPath stroke;
        std::vector<StrokeRun> strokeRuns; // empty for a short stroke
        QPainterPath arrowhead;
        bool dashed = false;
        QPainterPath fill;
        QPainterPath dots;
    };
    // Shared with the threads drawing it: a new tolerance makes a new one.
    std::shared_ptr<const Flat> flat(double tolerance) const;

    mutable QMutex m_flatMutex;
    mutable std::shared_ptr<const Flat> m_flat;
};

// Whether every number that places the element is finite.
bool hasFiniteGeometry(const KorvelElement& element);

} // namespace korvel
