#pragma once

#include "editor/ToolType.h"
#include "tools/SelectionTool.h"

#include <QCursor>
#include <QPixmap>

namespace korvel {

class AppState;
class Scene;

// The pointer shapes of the canvas.
class CanvasCursors {
public:
    // The cursor each tool shows over the canvas.
    static QCursor forTool(ToolType tool);

    // What the pointer shows at the world point `world`: with the select tool
    // the handle or rotation cursor of the selection under it, otherwise the
    // tool's cursor. `devicePixelRatio` sizes the drawn diagonal cursors.
    static QCursor forPointer(QPointF world, const Scene& scene, const AppState& appState, qreal devicePixelRatio);

    static QCursor forHandle(SelectionTool::HandlePosition handle, qreal devicePixelRatio);

    // A 16 × 16 double arrow with its hot spot in the middle: from the upper
    // left to the lower right when `nwse`, else from the lower left to the
    // upper right.
    static QCursor diagonal(bool nwse, qreal devicePixelRatio);
    static QPixmap diagonalPixmap(bool nwse, qreal devicePixelRatio);
};

} // namespace korvel
