#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace korvel {

// The canvas's dot grid: a dot every 40 world units, drawn in view
// coordinates so that dots keep their size at every zoom, with a larger dot
// where both world coordinates are multiples of 200.
class GridRenderer {
public:
    static constexpr double kSpacing = 40;

    // A grid dot, in view coordinates.
    struct Dot {
        QPointF centre;
        bool major = false;
    };

    // The dots covering `viewport` (view coordinates); none when they would
    // be closer than 6 pixels or the numbers are not finite.
    static QList<Dot> dots(const QRectF& viewport, double zoom, QPointF scrollOffset);

    // Draws the dots over `rect` (device pixels) into `target`, whose pixel
    // (0, 0) is device pixel `origin`, at `devicePixelRatio` device pixels
    // per view unit. Each dot is copied from a small picture drawn once per
    // sixteenth of a pixel of placement, so a frame costs the pixels the
    // dots cover, not a path of every dot; the origin moves them by whole
    // pixels, so any area of the view comes out the same wherever it is
    // stored. The target must be premultiplied ARGB32.
    static void render(QImage& target, QPoint origin, const QRect& rect, double devicePixelRatio, double zoom,
        QPointF scrollOffset);

    // Most dots one call draws; a larger viewport is left bare.
    static constexpr qsizetype kMostDots = 1 << 21;
};

} // namespace korvel
