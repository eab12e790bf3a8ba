#pragma once

#include <QPoint>
#include <QRegion>

class QWidget;

namespace korvel {

// Moves a widget's shown pixels as QWidget::scroll does, also while other
// widgets float over it. Qt moves the pixels only when nothing stacked above
// overlaps the moved area; otherwise it paints the whole widget again. So
// the parts nothing covers are moved one rectangle at a time (each paints
// the strip it uncovers) and only the covered parts are painted again.
class UncoveredScroll {
public:
    static void scroll(QWidget& widget, QPoint by);

    // The part of `widget` under the visible widgets stacked above it (its
    // later siblings and those of its ancestors, by their masks when they
    // have one), in its own coordinates.
    static QRegion coveredPart(const QWidget& widget);
};

} // namespace korvel
