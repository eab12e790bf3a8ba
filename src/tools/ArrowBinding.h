#pragma once

#include "document/KorvelElement.h"

#include <QPointF>
#include <QSet>
#include <QString>

namespace korvel {

class Scene;

// Geometry of lines and arrows bound to shapes: where a bound end meets a
// shape's outline, how a line is rerouted and which lines follow a move.
class ArrowBinding {
public:
    ArrowBinding() = delete;

    // The gap that the line tool leaves between a bound end and the outline.
    static constexpr double defaultGap = 4;
    // How far outside a shape's box a point still binds to it.
    static constexpr double bindingMargin = 8;

    // Kinds a line end can be bound to.
    static bool canBindTo(ElementType type);

    // Index of the topmost non-deleted bindable element whose box, grown by
    // the margin, holds `point` (left and top edges inside, right and bottom
    // outside); elements with `excludedId` are passed over. -1 when none.
    static qsizetype targetAt(QPointF point, const Scene& scene, const QString& excludedId = QString());

    // Where the straight line from the shape's centre towards `toward` leaves
    // its outline, pushed `gap` further out along that line.
    static QPointF anchorPoint(const KorvelElement& on, QPointF toward, double gap);

    // Moves the first and last points of `line` onto the shapes it is bound
    // to. Bindings to missing or deleted elements leave that end in place.
    static void reroute(KorvelElement& line, const Scene& scene);

    // Reroutes, as one change of the scene, every line and arrow bound to one
    // of `ids`.
    static void updateBoundArrows(const QSet<QString>& ids, Scene& scene);
    // The indices of the lines and arrows bound to one of `ids`, found once
    // so that each step of a gesture reroutes only them.
    static QList<qsizetype> boundLines(const QSet<QString>& ids, const Scene& scene);
    // Reroutes the lines at `indices` as one change of the scene; none
    // changes nothing.
    static void rerouteLines(const QList<qsizetype>& indices, Scene& scene);

    // Records the line `arrowId` in the bound elements of the element `to`,
    // once.
    static void addBoundElement(const QString& arrowId, const QString& to, Scene& scene);
};

} // namespace korvel
