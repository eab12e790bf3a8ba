#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>

class QWidget;

namespace korvel {

// Moves a widget's shown pixels as QWidget::scroll does, also while other
// widgets float over it. Qt moves the pixels only when nothing stacked above
// overlaps the moved area; otherwise it paints the whole widget again. So
// the parts nothing covers are moved one rectangle at a time (each paints
// the strip it uncovers) and the covered parts are painted again, except
// where an opaque widget above hides the widget: those pixels do not change.
class UncoveredScroll {
public:
    // The pixels of `unmoved` (what the widget paints at a fixed place over
    // its content) are painted again rather than moved, like covered ones.
    static void scroll(QWidget& widget, QPoint by, const QRegion& unmoved = {});

    // The part of `widget` under the visible widgets stacked above it (its
    // later siblings and those of its ancestors, by their masks when they
    // have one), in its own coordinates.
    static QRegion coveredPart(const QWidget& widget);
    // The part of the covered part that no opaque widget above (one that
    // paints all its pixels, Qt::WA_OpaquePaintEvent) hides.
    static QRegion showingPart(const QWidget& widget);
    // Where what `widget` paints can show: its pixels that no opaque widget
    // above hides.
    static QRegion visibleArea(const QWidget& widget);

    // Rectangles that make up `whole` without `covered`, cut so that moving
    // each by `by` on its own uncovers few pixels beyond the strips at the
    // widget's edges and beside what covers it: each corner of the covered
    // area is cut along the edge whose strip the move uncovers less.
    static QList<QRect> scrollRects(const QRegion& whole, const QRegion& covered, QPoint by);

private:
    // The part of `widget` that opaque widgets above it hide.
    static QRegion opaquePart(const QWidget& widget);
    // Calls `visit(sibling, offset)` for each visible widget stacked above
    // `widget`, with the sibling's origin in the widget's coordinates.
    template <typename Visit>
    static void forEachAbove(const QWidget& widget, Visit&& visit);
};

} // namespace korvel
