#pragma once

#include "document/KorvelElement.h"
#include "render/ConvexOutline.h"
#include "render/FlatStroke.h"
#include "render/PolygonRasterizer.h"
#include "render/RoughRenderer.h"
#include "render/StrokeGeometry.h"
#include "render/TextBlock.h"

#include <QBitArray>
#include <QLineF>
#include <QMutex>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

// Everything generated for drawing one element that depends only on its
// geometry and style inputs, never on colours, opacity or rotation: built
// once and kept by the render cache. Coordinates are world units from the
// element's position (x, y), before its rotation: one shape serves the
// element wherever it moves, drawn translated to its place.
struct ElementShape {
    // False when a coordinate, size, angle, stroke width or font size is not
    // a finite number: such an element draws nothing at all.
    bool drawable = false;

    // Closed shapes: the exact outline that fills are computed on, made
    // afresh on each call (a private path, cheap beside what it draws), and
    // its bounding box.
    QPainterPath fillOutline() const;
    QRectF fillBox;

    // Everything the element's stroke pass draws, rough or exact, as
    // curves, made afresh each time from the points or the outline's
    // inputs.
    QPainterPath outline() const;
    // The stroke, the arrowhead, the fill outline and the dots with their
    // curves as polylines within `tolerance` (world units), each a private
    // copy; those of the last tolerance asked for are kept. A line's stroke
    // is traced straight from its points at that tolerance, points closer
    // together than it merging, so a stroke of a million points costs what
    // the device can show. A dashed stroke and arrowhead come cut into their
    // dashes, to be drawn with a solid pen, unless there would be too many
    // (`strokeIsDashed` false then: the pen dashes). A long stroke comes cut
    // to the pieces that pass within `margin` of `area`; the pixels inside
    // `area` are those of the whole.
    QPainterPath flatStroke(double tolerance, const QRectF& area, double margin) const;
    // The same stroke kept as pieces, to be traced without building a path.
    std::shared_ptr<const FlatStroke> flatStrokePieces(double tolerance) const;
    QPainterPath flatArrowhead(double tolerance) const;
    qsizetype flatStrokePoints(double tolerance) const;
    // The whole stroke at `tolerance` outlined by `pen` (world units), as
    // Qt outlines a pen wider than a device pixel before filling it: made
    // once per tolerance rather than on every draw. For strokes Qt gets
    // whole, of at most FlatStroke::kCutPoints points.
    QPainterPath flatStrokeOutline(double tolerance, const QPen& pen) const;
    bool strokeIsDashed(double tolerance) const;
    QPainterPath flatFillOutline(double tolerance) const;
    // Dots are many and cheap to trace: each call makes them afresh from
    // their centres and cut outlines rather than keeping a path of them.
    QPainterPath flatDots(double tolerance) const;
    // The same dots laid straight into `polygons`, with no path between.
    void flatDots(double tolerance, PolygonRasterizer::Polygons& polygons) const;
    // An arrow's head; none for other elements, which keep no room for it.
    std::shared_ptr<const ArrowheadWings> arrowhead;
    // The element's dash lengths in world units; empty for a solid stroke.
    QList<double> dashes;

    // Fill primitives cut to the outline by geometry, dashes split into
    // pieces, when there are few enough; otherwise they are made per draw
    // for the visible part and cut by a painter clip.
    bool fillKept = false;
    // Each family of hachure lines, cut, for a kept fill: made afresh on
    // every call from the box, the spacing and the dashes (all dashed lines
    // of a drawing, kept, would outweigh the drawing itself).
    QList<QLineF> hachureLines() const;
    QList<QLineF> crossHatchLines() const;
    // The lines as the one-unit-wide bands their strokes cover, filled
    // rather than stroked: a fill comes out the same however a partial
    // redraw clips it, where Qt's thin-line stroking does not.
    QPainterPath hachure() const;
    QPainterPath crossHatch() const;
    // Dots wholly inside the outline by their centres, and those that cross
    // it, cut to the outline by dotPieces(). The centres are made afresh
    // from the lattice on each call: a shape keeps which of its dots cross
    // the outline, and their cut pieces once first drawn, which are few
    // but dear to cut.
    QList<QPointF> dotCentres() const;
    QList<QPointF> dotEdgeCentres() const;
    QList<QPolygonF> dotPieces() const;

    // Shared with the text cache, which bounds the memory layouts take.
    std::shared_ptr<const TextBlock> text;

    // Longest primitive lists kept with a shape.
    static constexpr qsizetype kKeptLines = 4096;
    static constexpr qsizetype kKeptPieces = 65536;
    // Most dashes a stroke is cut into; beyond, the pen dashes.
    static constexpr qsizetype kStrokeDashes = 4 << 20;
    static constexpr qsizetype kKeptDots = 16384;
    // Most memory the wide-pen outlines of all shapes take together: a
    // drawing seen whole would otherwise keep one per element and zoom
    // step, more than the drawing itself.
    static constexpr qsizetype kKeptOutlineBytes = 4 << 20;
    // What the kept outlines take now.
    static qsizetype keptOutlineBytes();

    static ElementShape build(const KorvelElement& element);
    ElementShape() = default;
    ElementShape(const ElementShape& other);
    ElementShape& operator=(const ElementShape&) = delete;
    // A rough measure of the memory the shape holds, for the cache's bound.
    qsizetype cost() const;

private:
    struct Flat {
        double tolerance = -1;
        FlatStroke stroke;
        QPainterPath arrowhead;
        // An ellipse's outline flattened; other outlines are straight.
        QPainterPath fill;
        // Outlined on first use, and kept while the outlines all shapes
        // keep stay within kKeptOutlineBytes; every pen asked for is the
        // same.
        mutable QMutex outlineMutex;
        mutable std::optional<QPainterPath> outline;
        mutable qsizetype outlineBytes = 0;
        Flat() = default;
        Flat(const Flat&) = delete;
        Flat& operator=(const Flat&) = delete;
        ~Flat();
    };
    // The outline fill patterns are cut to, and one family of lines cut to it.
    ConvexOutline patternOutline(ConvexOutline::Cutting cutting) const;
    QList<QLineF> lineFamily(double sinTheta) const;
    // The lattice's dots wholly inside the outline and those crossing it,
    // in one pass; the crossing ones cut to the outline.
    void splitDots(QList<QPointF>& inside, QList<QPointF>& edge) const;
    QList<QPolygonF> cutDots(const QList<QPointF>& edge) const;
    // Every dot into `add(polygon, offset)`, the whole ones first.
    template <class Add>
    void traceDots(double tolerance, const Add& add) const;
    // The edge dots' pieces, cut on first use; null for a shape without.
    std::shared_ptr<const QList<QPolygonF>> keptDotPieces() const;
    // Closed shapes: the fill outline and pattern, and what the stroke
    // pass traces.
    void buildClosed(const KorvelElement& e);
    // A closed shape's rough outline, made afresh from its inputs: it is
    // needed once per zoom step, and a drawing's worth kept would outweigh
    // its elements.
    RoughPath roughOutline() const;

    // How the stroke is traced: a line's from its points, a closed shape's
    // from its exact or rough outline.
    enum class Trace { none, straight, rough, smooth, exactOutline, roughOutline };
    template <class Sink>
    void trace(Sink& sink) const;

    ElementType m_type = ElementType::selection;
    bool m_crossHatch = false;
    // The hachure's spacing and its dash and gap (none for solid lines).
    double m_hachureGap = 0;
    double m_hachureDash = 0;
    double m_hachureOff = 0;
    // A kept dot fill's spacing, and for each dot of its lattice in order
    // whether it crosses the outline.
    double m_dotSpacing = 0;
    QBitArray m_dotOnEdge;
    // A line's points in world units, shared with its element (a copy
    // would double what a drawing of lines keeps), and what its rough
    // strokes need.
    QList<ElementPoint> m_points;
    Trace m_trace = Trace::none;
    qint64 m_seed = 0;
    double m_amplitude = 0;
    // A closed shape's size and what its rough outline is made from.
    QSizeF m_size;
    double m_roughness = 0;
    double m_strokeWidth = 0;
    // Shared with the threads drawing it: a new tolerance makes a new one.
    std::shared_ptr<const Flat> flat(double tolerance) const;

    // Guards what the shape makes on first use.
    mutable QMutex m_flatMutex;
    mutable std::shared_ptr<const Flat> m_flat;
    mutable std::shared_ptr<const QList<QPolygonF>> m_dotPieces;
};

// Whether every number that places the element is finite.
bool hasFiniteGeometry(const KorvelElement& element);

} // namespace korvel
