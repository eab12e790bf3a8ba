#include "canvas/SelectionOverlay.h"

#include "document/BoxGeometry.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "tools/SelectionTool.h"

#include <QPen>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace korvel {

namespace {

const QColor kSystemBlue(0, 122, 255);
// Handle diameter on screen; the rotation knob is 1.2 times larger.
constexpr double kHandlePoints = 8;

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
        // Restyles keep every box where it was.
        if (!scene.movedSince(last.mark)) {
            last.mark = mark;
            return last.bounds;
        }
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

// A line's centre `at` (device pixels) moved to where a line `width`
// wide starts on a pixel's edge, so that it covers whole pixels.
double onPixels(double at, double width)
{
    return std::round(at - width / 2) + width / 2;
}

// The dashes of a line `width` wide around `box`: 5 points on, 3 off,
// clockwise from the top left corner, running on round the corners as a
// dashed outline does; only those that meet `shown`, so that a box far
// bigger than the view costs what the view holds. The top and bottom edges
// take the corners' squares, so that on whole pixels every dash starts and
// ends on a pixel's edge.
std::vector<QRectF> dashesAround(const QRectF& box, double width, const QRectF& shown)
{
    const double on = 5 * width;
    const double period = 8 * width;
    const double half = width / 2;
    const double across = box.width() + width;
    const double down = box.height() - width;
    const QRectF near = shown.adjusted(-period, -period, period, period);
    std::vector<QRectF> dashes;
    // One edge, in the coordinate `u` that grows the way the outline runs
    // along it: it spans [u0, u1] and starts `start` along the outline, and
    // [v0, v1] can show. Its dashes are laid from where one starts near the
    // view rather than from the outline's start, so that they keep their
    // lengths however far out that start lies; the dash [a, b] as a
    // rectangle is `place`'s.
    const auto edge = [&](double start, double u0, double u1, double v0, double v1, const auto& place) {
        const double lo = std::max(u0, v0);
        const double hi = std::min(u1, v1);
        const double anchor = std::fmod(u0 - start, period);
        if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(anchor))
            return;
        const double first = std::floor((lo - anchor) / period);
        // Counted rather than stepped: far out, adding a period to a
        // position may leave it where it was.
        const double count = std::ceil((hi - lo) / period) + 1;
        for (double n = 0; n <= count; ++n) {
            const double a = anchor + (first + n) * period;
            const double from = std::max(a, u0);
            const double to = std::min(a + on, u1);
            if (to > from)
                dashes.push_back(place(from, to));
        }
    };
    const auto crosses = [](double at, double low, double high) { return at >= low && at <= high; };
    const double left = box.left() - half;
    const double right = box.right() + half;
    const double top = box.top() + half;
    const double bottom = box.bottom() - half;
    if (crosses(box.top(), near.top(), near.bottom()))
        edge(0, left, right, near.left(), near.right(),
            [&](double a, double b) { return QRectF(a, box.top() - half, b - a, width); });
    if (crosses(box.right(), near.left(), near.right()))
        edge(across, top, bottom, near.top(), near.bottom(),
            [&](double a, double b) { return QRectF(box.right() - half, a, width, b - a); });
    if (crosses(box.bottom(), near.top(), near.bottom()))
        edge(across + down, -right, -left, -near.right(), -near.left(),
            [&](double a, double b) { return QRectF(-b, box.bottom() - half, b - a, width); });
    if (crosses(box.left(), near.left(), near.right()))
        edge(2 * across + down, -bottom, -top, -near.bottom(), -near.top(),
            [&](double a, double b) { return QRectF(box.left() - half, -b, width, b - a); });
    return dashes;
}

// A knob `points` across with its rim, drawn once per size and device
// pixel ratio; its centre sits where onPixels() puts a line's centre, at
// imageCentre() of the image.
QPointF imageCentre(const QImage& image, double unit)
{
    const double phase = onPixels(0, unit);
    return QPointF(std::floor(image.width() / 2.0) + phase, std::floor(image.height() / 2.0) + phase);
}

const QImage& knobImage(double points, double unit)
{
    thread_local std::map<std::pair<double, double>, QImage> made;
    QImage& image = made[{points, unit}];
    if (!image.isNull())
        return image;
    const double diameter = points * unit;
    const int side = int(std::ceil(diameter + unit)) + 4;
    image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kSystemBlue, unit);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    const QPointF centre = imageCentre(image, unit);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
    return image;
}

// Draws `knob` centred on `at` (device pixels), moved onto the pixel grid;
// `toWorld` maps device pixels to the painter's coordinates.
void stamp(QPainter& painter, const QTransform& toWorld, const QImage& knob, QPointF at, double unit)
{
    const QPointF centre(onPixels(at.x(), unit), onPixels(at.y(), unit));
    const QPoint corner = (centre - imageCentre(knob, unit)).toPoint();
    painter.drawImage(toWorld.mapRect(QRectF(corner, knob.size())), knob, QRectF(knob.rect()));
}

} // namespace

void SelectionOverlay::draw(QPainter& painter, const Scene& scene, const AppState& appState)
{
    if (appState.selectedElementIds().isEmpty() || !hasSelectedElements(scene, appState))
        return;
    const QRectF bounds = selectionBounds(scene, appState);
    // The canvas only scales and moves the drawing, so the box stays
    // upright on the device: it is laid on whole device pixels there and
    // drawn as plain rectangles and stamped knobs, which cost a fraction of
    // a dashed outline through the stroker.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(SelectionTool::handleRect(bounds));
    // Device pixels per point on screen, which is the pen's width.
    const double unit = toDevice.m11() / appState.zoom();
    if (!(unit > 0) || !std::isfinite(unit) || !device.isValid())
        return;
    const QRectF box(QPointF(onPixels(device.left(), unit), onPixels(device.top(), unit)),
        QPointF(onPixels(device.right(), unit), onPixels(device.bottom(), unit)));

    // Laid out in device pixels below, drawn through the painter's own
    // transform, which keeps any clip it was given as it is.
    const QTransform toWorld = toDevice.inverted();
    const QRectF shown = (painter.worldTransform().inverted() * toDevice).mapRect(QRectF(painter.window()));
    painter.save();
    // Antialiased even on whole pixels: the unsmoothed fast paths of Qt's
    // raster engine miss some of the clip when the canvas is drawn into
    // another painter that clips.
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<QRectF> dashes = dashesAround(box, unit, shown);
    for (QRectF& dash : dashes)
        dash = toWorld.mapRect(dash);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSystemBlue);
    painter.drawRects(dashes.data(), int(dashes.size()));

    // Handles the select tool cannot grab (a selection without extent) are
    // not offered.
    if (bounds.width() > 0 || bounds.height() > 0) {
        const QImage& handle = knobImage(kHandlePoints, unit);
        for (SelectionTool::HandlePosition position : SelectionTool::allHandlePositions())
            stamp(painter, toWorld, handle, SelectionTool::handlePoint(position, box), unit);
        const double top = box.top();
        const double centre = onPixels(box.x() + box.width() / 2, unit);
        const double knob = onPixels(top - SelectionTool::rotationHandleOffset * toDevice.m22(), unit);
        // The stem runs from the knob to the box's edge, over the upper half
        // of the top handle, as a line that ends on the edge would.
        painter.drawRect(toWorld.mapRect(QRectF(centre - unit / 2, knob, unit, top - unit / 2 - knob)));
        stamp(painter, toWorld, knobImage(1.2 * kHandlePoints, unit), QPointF(centre, knob), unit);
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
