#pragma once

#include <QPainterPath>

namespace korvel {

// A copy that shares no data with `path`. A QPainterPath caches derived data
// (bounds, the painter's vector form) in its shared part the first time it is
// drawn, without locking; cached shapes are drawn by several band threads at
// once, so each draw must paint its own copy. It holds no room to spare,
// so it also serves to keep a path built up step by step.
inline QPainterPath privateCopy(const QPainterPath& path)
{
    QPainterPath copy;
    copy.reserve(path.elementCount());
    copy.setFillRule(path.fillRule());
    copy.addPath(path);
    return copy;
}

} // namespace korvel
