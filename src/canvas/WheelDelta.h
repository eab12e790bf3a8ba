#pragma once

#include <QPoint>
#include <QPointF>

namespace korvel {

// A wheel event's scrolling delta: the pixel delta of a trackpad when it has
// one (precise), otherwise the wheel's notches, one per 120 eighths of a
// degree (not precise). Qt's signs are kept: turning the wheel away from the
// user gives a positive y.
struct WheelDelta {
    QPointF delta;
    bool precise = false;

    static WheelDelta of(QPoint pixelDelta, QPoint angleDelta);

    // The distance to scroll, in view points: a wheel notch scrolls 10.
    QPointF scrollDistance() const { return precise ? delta : delta * 10; }
    // The zoom factor of a zoom gesture made with the wheel.
    double zoomFactor() const { return 1 + delta.y() * 0.01; }
};

} // namespace korvel
