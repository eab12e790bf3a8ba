#include "canvas/SelectionOverlay.h"

#include "document/BoxGeometry.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "tools/SelectionTool.h"

#include <QPen>
#include <algorithm>
#include <vector>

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

// Where an element's box is and whether it is deleted: all of it that the
// selection's bounds read.
struct Placement {
    QRectF box;
    bool deleted = false;

    static Placement of(const KorvelElement& e) { return {normalizedBox(e), e.isDeleted}; }
    // Exact, so that any change at all counts.
    bool operator==(const Placement& other) const
    {
        return box.x() == other.box.x() && box.y() == other.box.y() && box.width() == other.box.width()
            && box.height() == other.box.height() && deleted == other.deleted;
    }
};

// The selection's bounds, as SelectionTool gives them. A frame asks for
// them several times (the area to repaint before and after the paint, and
// the paint itself), and a big selection costs a lookup per element: the
// last answer is kept with the selection it was for, under the scene's
// edit mark, which no other state of any scene shares. Edits in place keep
// every id at its index, so after those the answer stands unless an
// element bearing a selected id moved, resized or was deleted or restored:
// a restyle of the selection costs a look at what it edited.
QRectF selectionBounds(const Scene& scene, const AppState& appState)
{
    struct Last {
        Scene::EditMark mark;
        QSet<QString> ids;
        QRectF bounds;
        // Every element bearing a selected id, ascending, and its placement
        // when the bounds were made.
        std::vector<qsizetype> bearers;
        std::vector<Placement> placements;
        bool valid = false;
    };
    // The canvas paints on the GUI thread only; a thread of its own would
    // keep its own answer.
    thread_local Last last;
    const Scene::EditMark mark = scene.editMark();
    const QSet<QString>& ids = appState.selectedElementIds();
    if (last.valid && last.mark.era == mark.era && last.ids == ids) {
        // An equal selection made afresh (a new rubber band, a restored
        // step) is taken over, so that the next ask compares one pointer
        // instead of every id.
        last.ids = ids;
        if (last.mark.edits == mark.edits)
            return last.bounds;
        if (const std::optional<QList<qsizetype>> edited = scene.editedSince(last.mark)) {
            bool moved = false;
            for (const qsizetype i : *edited) {
                const auto at = std::lower_bound(last.bearers.begin(), last.bearers.end(), i);
                if (at != last.bearers.end() && *at == i
                    && !(last.placements[size_t(at - last.bearers.begin())] == Placement::of(scene.elements()[i]))) {
                    moved = true;
                    break;
                }
            }
            if (!moved) {
                last.mark = mark;
                return last.bounds;
            }
        }
    }
    last = {mark, ids, SelectionTool::selectionBounds(ids, scene), {}, {}, true};
    const QList<qsizetype> bearers = scene.indicesOf(ids);
    last.bearers.assign(bearers.begin(), bearers.end());
    last.placements.reserve(last.bearers.size());
    for (const qsizetype i : last.bearers)
        last.placements.push_back(Placement::of(scene.elements()[i]));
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
