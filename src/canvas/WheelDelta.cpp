#include "canvas/WheelDelta.h"

namespace korvel {

WheelDelta WheelDelta::of(QPoint pixelDelta, QPoint angleDelta)
{
    if (!pixelDelta.isNull())
        return {QPointF(pixelDelta), true};
    return {QPointF(angleDelta) / 120.0, false};
}

} // namespace korvel
