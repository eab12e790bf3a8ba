#include "canvas/UncoveredScroll.h"

#include <QWidget>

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

void UncoveredScroll::scroll(QWidget& widget, QPoint by)
{
    const QRegion covered = coveredPart(widget);
    if (covered.isEmpty()) {
        widget.scroll(by.x(), by.y(), widget.rect());
        return;
    }
    for (const QRect& part : QRegion(widget.rect()) - covered)
        widget.scroll(by.x(), by.y(), part);
    widget.update(covered - opaquePart(widget));
}

} // namespace korvel
