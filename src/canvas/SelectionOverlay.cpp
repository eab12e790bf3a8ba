#include "canvas/SelectionOverlay.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "tools/SelectionTool.h"

#include <QPen>

namespace korvel {

namespace {

const QColor kSystemBlue(0, 122, 255);
// Handle diameter on screen; the rotation knob is 1.2 times larger.
constexpr double kHandlePoints = 8;

void drawKnob(QPainter& painter, QPointF centre, double diameter)
{
    painter.drawEllipse(QRectF(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter));
}

// Whether any element that is not deleted is selected.
bool hasSelectedElements(const Scene& scene, const AppState& appState)
{
    for (const QString& id : appState.selectedElementIds()) {
        const qsizetype i = scene.indexOf(id);
        if (i >= 0 && !scene.elements()[i].isDeleted)
            return true;
    }
    return false;
}

// The selection's bounds, as SelectionTool gives them. A frame asks for
// them several times (the area to repaint before and after the paint, and
// the paint itself) while neither the drawing nor the selection changes in
// between, and a big selection costs a lookup per element: the last answer
// is kept under the scene's edit mark, which no other state of any scene
// shares, and the selection it was for.
QRectF selectionBounds(const Scene& scene, const AppState& appState)
{
    struct Last {
        Scene::EditMark mark;
        QSet<QString> ids;
        QRectF bounds;
        bool valid = false;
    };
    // The canvas paints on the GUI thread only; a thread of its own would
    // keep its own answer.
    thread_local Last last;
    const Scene::EditMark mark = scene.editMark();
    const QSet<QString>& ids = appState.selectedElementIds();
    if (last.valid && last.mark.era == mark.era && last.mark.edits == mark.edits && last.ids == ids)
        return last.bounds;
    last = {mark, ids, SelectionTool::selectionBounds(ids, scene), true};
    return last.bounds;
}

} // namespace

void SelectionOverlay::draw(QPainter& painter, const Scene& scene, const AppState& appState)
{
    if (appState.selectedElementIds().isEmpty() || !hasSelectedElements(scene, appState))
        return;
    const double z = appState.zoom();
    const QRectF bounds = selectionBounds(scene, appState);
    const QRectF box = SelectionTool::handleRect(bounds);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kSystemBlue, 1 / z);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Dash lengths are in pen widths: 5 and 3 points on screen.
    pen.setDashPattern({5, 3});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);

    // Handles the select tool cannot grab (a selection without extent) are
    // not offered.
    if (bounds.width() > 0 || bounds.height() > 0) {
        const double s = kHandlePoints / z;
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.setBrush(Qt::white);
        for (SelectionTool::HandlePosition handle : SelectionTool::allHandlePositions())
            drawKnob(painter, SelectionTool::handlePoint(handle, box), s);
        const QPointF top(box.x() + box.width() / 2, box.top());
        const QPointF knob = top - QPointF(0, SelectionTool::rotationHandleOffset);
        painter.drawLine(top, knob);
        drawKnob(painter, knob, 1.2 * s);
    }
    painter.restore();
}

std::optional<QRectF> SelectionOverlay::area(const Scene& scene, const AppState& appState)
{
    if (appState.selectedElementIds().isEmpty() || !hasSelectedElements(scene, appState))
        return std::nullopt;
    const double z = appState.zoom();
    const QRectF box = SelectionTool::handleRect(selectionBounds(scene, appState));
    // Half a knob and the pen beyond the box; the rotation knob above it.
    const double rim = (1.2 * kHandlePoints / 2 + 1) / z;
    return box.adjusted(-rim, -rim - SelectionTool::rotationHandleOffset, rim, rim);
}

void SelectionOverlay::drawRubberBand(QPainter& painter, const QRectF& band, double zoom)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = kSystemBlue;
    fill.setAlphaF(0.08);
    painter.setBrush(fill);
    painter.setPen(QPen(kSystemBlue, 1 / zoom));
    painter.drawRect(band);
    painter.restore();
}

} // namespace korvel
