/*
 * Chooses the mouse pointer shown over the canvas. CanvasView asks forTool when the tool changes
 * and forPointer as the mouse moves with no button held. With the select tool, forPointer probes
 * the selection's handles and passes a hit to forHandle, which answers with a standard cursor or,
 * for corners, one drawn by diagonalPixmap. The only state kept between calls is the table of
 * finished cursors inside diagonal.
 */
#include "canvas/CanvasCursors.h"

#include "document/Scene.h"
#include "editor/AppState.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace korvel {

QCursor CanvasCursors::forTool(ToolType tool)
{
    switch (tool) {
    case ToolType::lock:
    case ToolType::select:
        return Qt::ArrowCursor;
    case ToolType::hand:
        return Qt::OpenHandCursor;
    case ToolType::rectangle:
    case ToolType::diamond:
    case ToolType::ellipse:
    case ToolType::arrow:
    case ToolType::line:
    case ToolType::freedraw:
    case ToolType::image:
        return Qt::CrossCursor;
    case ToolType::text:
        return Qt::IBeamCursor;
    case ToolType::eraser:
        // No standard cursor says "this will vanish"; the pointing hand says
        // "the thing under me" without claiming a drag or a ban.
        return Qt::PointingHandCursor;
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks switches can point out a tool added without a cursor.
    return Qt::ArrowCursor;
}

QCursor CanvasCursors::forPointer(QPointF world, const Scene& scene, const AppState& appState, qreal devicePixelRatio)
{
    if (appState.activeTool() != ToolType::select)
        return forTool(appState.activeTool());
    if (appState.selectedElementIds().isEmpty())
        return Qt::ArrowCursor;
    // The same hit tests as the press, so the cursor promises what a press does.
    const SelectionTool probe;
    // Tested before the resize handles, so rotation wins wherever the two hit areas overlap.
    if (probe.hitTestRotationHandle(world, scene, appState))
        return Qt::CrossCursor;
    if (const auto handle = probe.hitTestHandle(world, scene, appState))
        return forHandle(*handle, devicePixelRatio);
    return Qt::ArrowCursor;
}

QCursor CanvasCursors::forHandle(SelectionTool::HandlePosition handle, qreal devicePixelRatio)
{
    using H = SelectionTool::HandlePosition;
    switch (handle) {
    case H::topLeft:
    case H::bottomRight:
        return diagonal(true, devicePixelRatio);
    case H::topRight:
    case H::bottomLeft:
        return diagonal(false, devicePixelRatio);
    case H::topCenter:
    case H::bottomCenter:
        return Qt::SizeVerCursor;
    case H::middleRight:
    case H::middleLeft:
        return Qt::SizeHorCursor;
    }
    return Qt::ArrowCursor;
}

QPixmap CanvasCursors::diagonalPixmap(bool nwse, qreal devicePixelRatio)
{
    // A ratio of zero or less would give a pixmap without pixels, which cannot be painted on.
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
    QPixmap pixmap(QSize(16, 16) * dpr);
    // From here the painter works in 16 × 16 logical units whatever the ratio: at 2 the pixmap
    // holds 32 × 32 device pixels, yet (14, 14) stays near its lower right corner.
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined, so it is cleared before the painter opens.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1.5);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // y grows downward here: the upper-left-to-lower-right arrow runs from
    // (2, 2) to (14, 14).
    const auto stroke = [&](std::initializer_list<QPointF> points) {
        // One path per call lets the pen join the segments with a mitre. Needs at least one point,
        // as the first is read unchecked.
        QPainterPath path;
        path.moveTo(*points.begin());
        for (auto p = points.begin() + 1; p != points.end(); ++p)
            path.lineTo(*p);
        painter.drawPath(path);
    };
    if (nwse) {
        // The shaft, then one head at each end, whose middle point is the arrow's tip.
        stroke({{2, 2}, {14, 14}});
        stroke({{10, 14}, {14, 14}, {14, 10}});
        stroke({{6, 2}, {2, 2}, {2, 6}});
    } else {
        stroke({{2, 14}, {14, 2}});
        stroke({{10, 2}, {14, 2}, {14, 6}});
        stroke({{6, 14}, {2, 14}, {2, 10}});
    }
    return pixmap;
}

QCursor CanvasCursors::diagonal(bool nwse, qreal devicePixelRatio)
{
    // Made once per direction and ratio: the pointer asks at every move.
    static QHash<QPair<bool, qreal>, QCursor> made;
    // The ratio is part of the key, so a window moved to a denser screen gets a sharper cursor of
    // its own.
    const QPair<bool, qreal> key(nwse, devicePixelRatio);
    auto found = made.constFind(key);
    if (found == made.cend())
        found = made.insert(key, QCursor(diagonalPixmap(nwse, devicePixelRatio), 8, 8));
    return *found;
}

} // namespace korvel
