/*
 * Reduces a wheel event to pixels or lines; the event overload only gathers the inputs, and the
 * other one picks the unit from plain values.
 */
#include "canvas/WheelDelta.h"

#include <QApplication>
#include <QWheelEvent>

namespace korvel {

WheelDelta WheelDelta::of(QPoint pixelDelta, QPoint angleDelta, int linesPerNotch, bool sideways)
{
    if (!pixelDelta.isNull())
        return {QPointF(pixelDelta), true};
    // A usual notch is 120, so at 3 lines per notch an angle of 60 gives 1.5 lines.
    QPointF lines = QPointF(angleDelta) / 120.0 * linesPerNotch;
    if (sideways && lines.x() == 0)
        lines = QPointF(lines.y(), 0);
    return {lines, false};
}

WheelDelta WheelDelta::of(const QWheelEvent& event)
{
    // A zoom reads the vertical delta, so Ctrl+Shift keeps it there.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool sideways = (modifiers & Qt::ShiftModifier) && !(modifiers & Qt::ControlModifier);
    return of(event.pixelDelta(), event.angleDelta(), QApplication::wheelScrollLines(), sideways);
}

} // namespace korvel
