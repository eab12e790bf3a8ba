#include "canvas/UncoveredScroll.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace korvel {

namespace {

// Where `w` at `origin` takes the pixels, within `clip`.
QRegion area(const QWidget& w, QPoint origin, const QRegion& clip)
{
    const QRegion mask = w.mask();
    return clip & (mask.isEmpty() ? QRegion(QRect(origin, w.size())) : mask.translated(origin));
}

// The pixels that `w` at `origin` or a descendant of it paints whole.
void addOpaque(const QWidget& w, QPoint origin, const QRegion& clip, QRegion& opaque)
{
    const QRegion inside = area(w, origin, clip);
    if (inside.isEmpty())
        return;
    if (w.testAttribute(Qt::WA_OpaquePaintEvent)) {
        opaque += inside;
        return;
    }
    for (QObject* object : w.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && child->isVisible())
            addOpaque(*child, origin + child->pos(), inside, opaque);
    }
}

QRect transposed(const QRect& r)
{
    return {r.y(), r.x(), r.height(), r.width()};
}

QRegion transposed(const QRegion& region)
{
    QRegion out;
    for (const QRect& r : region)
        out += transposed(r);
    return out;
}

// The pixels a move `by` of the pixels of `rect` alone uncovers in it.
qint64 uncovered(const QRect& rect, QPoint by)
{
    const qint64 w = rect.width();
    const qint64 h = rect.height();
    const qint64 dx = std::min<qint64>(std::abs(by.x()), w);
    const qint64 dy = std::min<qint64>(std::abs(by.y()), h);
    return dx * h + dy * w - dx * dy;
}

qint64 uncovered(const QList<QRect>& rects, QPoint by)
{
    qint64 sum = 0;
    for (const QRect& rect : rects)
        sum += uncovered(rect, by);
    return sum;
}

} // namespace

template <typename Visit>
void UncoveredScroll::forEachAbove(const QWidget& widget, Visit&& visit)
{
    // Where the widget whose siblings are looked at lies in `widget`.
    QPoint offset(0, 0);
    for (const QWidget* w = &widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            break;
        bool above = false;
        for (QObject* child : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(child);
            if (!sibling || sibling->isWindow() || !sibling->isVisible())
                continue;
            if (sibling == w) {
                above = true;
                continue;
            }
            if (above)
                visit(*sibling, sibling->pos() - offset - w->pos());
        }
        offset += w->pos();
    }
}

QRegion UncoveredScroll::coveredPart(const QWidget& widget)
{
    const QRegion whole(widget.rect());
    QRegion covered;
    forEachAbove(widget, [&](const QWidget& sibling, QPoint origin) { covered += area(sibling, origin, whole); });
    return covered;
}

QRegion UncoveredScroll::opaquePart(const QWidget& widget)
{
    const QRegion whole(widget.rect());
    QRegion opaque;
    forEachAbove(widget, [&](const QWidget& sibling, QPoint origin) { addOpaque(sibling, origin, whole, opaque); });
    return opaque;
}

QRegion UncoveredScroll::showingPart(const QWidget& widget)
{
    return coveredPart(widget) - opaquePart(widget);
}

QList<QRect> UncoveredScroll::scrollRects(const QRegion& whole, const QRegion& covered, QPoint by)
{
    // A region keeps its rectangles in rows: every edge of what covers the
    // widget cuts the rows beside it too. Cut in columns instead, the edges
    // cut the columns above and below; the way whose strips are smaller
    // wins.
    const QRegion rows = whole - covered;
    QList<QRect> inRows(rows.begin(), rows.end());
    QList<QRect> inColumns;
    for (const QRect& r : transposed(whole) - transposed(covered))
        inColumns.append(transposed(r));
    return uncovered(inColumns, by) < uncovered(inRows, by) ? inColumns : inRows;
}

void UncoveredScroll::scroll(QWidget& widget, QPoint by, const QRegion& unmoved)
{
    const QRegion covered = coveredPart(widget) + (unmoved & widget.rect());
    if (covered.isEmpty()) {
        widget.scroll(by.x(), by.y(), widget.rect());
        return;
    }
    for (const QRect& rect : scrollRects(QRegion(widget.rect()), covered, by))
        widget.scroll(by.x(), by.y(), rect);
    widget.update(covered - opaquePart(widget));
}

} // namespace korvel
