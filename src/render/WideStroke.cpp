/*
 * Strokes thin lines directly with the painter, and turns very wide ones into a filled outline
 * that is first cut down near the drawn area. The cut runs each outline polygon past the left,
 * right, top and bottom edges in turn, each pass taking the points the one before it left. The
 * surviving pieces are gathered in one path and filled together with the pen's brush.
 */
#include "render/WideStroke.h"

#include <QPainterPathStroker>
#include <functional>

namespace korvel {

namespace {

// Starting from the last point makes the closing edge count like the others. `cross` is called
// only when the two ends lie on different sides, so the divisions in atX and atY never meet equal
// coordinates.
QPolygonF clipEdge(const QPolygonF& in, const std::function<bool(QPointF)>& inside,
    const std::function<QPointF(QPointF, QPointF)>& cross)
{
    QPolygonF out;
    if (in.isEmpty())
        return out;
    QPointF previous = in.last();
    for (const QPointF& point : in) {
        if (inside(point)) {
            if (!inside(previous))
                out.append(cross(previous, point));
            out.append(point);
        } else if (inside(previous)) {
            out.append(cross(previous, point));
        }
        previous = point;
    }
    return out;
}

QPointF atX(QPointF a, QPointF b, double x)
{
    return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
}

QPointF atY(QPointF a, QPointF b, double y)
{
    return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
}

} // namespace

QPolygonF WideStroke::clipped(const QPolygonF& polygon, const QRectF& r)
{
    QPolygonF p = clipEdge(
        polygon, [&](QPointF q) { return q.x() >= r.left(); }, [&](QPointF a, QPointF b) { return atX(a, b, r.left()); });
    p = clipEdge(
        p, [&](QPointF q) { return q.x() <= r.right(); }, [&](QPointF a, QPointF b) { return atX(a, b, r.right()); });
    p = clipEdge(
        p, [&](QPointF q) { return q.y() >= r.top(); }, [&](QPointF a, QPointF b) { return atY(a, b, r.top()); });
    return clipEdge(
        p, [&](QPointF q) { return q.y() <= r.bottom(); }, [&](QPointF a, QPointF b) { return atY(a, b, r.bottom()); });
}

void WideStroke::stroke(QPainter& painter, const QPainterPath& path, const QPen& pen, double deviceScale,
    const std::function<QRectF()>& drawnArea)
{
    if (pen.widthF() * deviceScale < kWidePixels) {
        painter.strokePath(path, pen);
        return;
    }
    const QRectF area = drawnArea();
    if (area.isEmpty())
        return;
    QPainterPathStroker stroker(pen);
    const QPainterPath outline = stroker.createStroke(path);
    // Grown by its own size on each side, so a 100 by 50 area cuts at 300 by 150 and the edges
    // made by cutting fall outside what is drawn.
    const QRectF cut = area.adjusted(-area.width(), -area.height(), area.width(), area.height());
    QPainterPath inside;
    // Outline parts may overlap, and the default odd-even rule would leave holes there.
    inside.setFillRule(Qt::WindingFill);
    for (const QPolygonF& polygon : outline.toSubpathPolygons()) {
        const QPolygonF piece = clipped(polygon, cut);
        if (piece.size() > 2)
            inside.addPolygon(piece);
    }
    painter.fillPath(inside, pen.brush());
}

} // namespace korvel
