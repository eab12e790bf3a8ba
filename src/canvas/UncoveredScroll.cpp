#include "canvas/UncoveredScroll.h"

#include <QWidget>

namespace korvel {

QRegion UncoveredScroll::coveredPart(const QWidget& widget)
{
    QRegion covered;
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
            if (!above)
                continue;
            const QRegion mask = sibling->mask();
            const QRegion over = mask.isEmpty() ? QRegion(sibling->geometry())
                                                : mask.translated(sibling->geometry().topLeft());
            covered += over.translated(-offset - w->pos());
        }
        offset += w->pos();
    }
    return covered & widget.rect();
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
    widget.update(covered);
}

} // namespace korvel
