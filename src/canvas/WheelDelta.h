#pragma once

#include <QPoint>
#include <QPointF>

class QWheelEvent;

namespace korvel {

// A wheel event's scrolling delta: the pixel delta of a trackpad when it has
// one (precise), otherwise the wheel's notches, each worth the desktop's
// lines per notch (not precise). Qt's signs are kept: turning the wheel away
// from the user gives a positive y.
struct WheelDelta {
    QPointF delta;
    bool precise = false;

    // A wheel without a tilt has no other way to pan sideways when the window
    // manager takes Alt-drag, so Shift turns its notches sideways (unless the
    // platform has already done so).
    static WheelDelta of(QPoint pixelDelta, QPoint angleDelta, int linesPerNotch, bool sideways);
    // Reads the delta, Shift and the desktop's wheelScrollLines() of an event.
    static WheelDelta of(const QWheelEvent& event);

    // The distance to scroll, in view points: a line of a wheel scrolls 10.
    QPointF scrollDistance() const { return precise ? delta : delta * 10; }
    // The zoom factor of a zoom gesture made with the wheel.
    double zoomFactor() const { return 1 + delta.y() * 0.01; }
};

} // namespace korvel
