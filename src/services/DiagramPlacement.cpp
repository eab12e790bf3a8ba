/*
 * Works out where generated elements go and how the view shows them. `placementOffset` measures
 * the new elements with `bounds` and gives the shift; the caller applies it, measures again and
 * passes that box to `frameViewport`, together with the size from `availableCanvasArea`.
 */
#include "services/DiagramPlacement.h"

#include <algorithm>
#include <cmath>

namespace korvel {

QRectF bounds(const QList<KorvelElement>& elements)
{
    if (elements.isEmpty())
        return QRectF(0, 0, 0, 0);
    // Starting from the first element and not from 0 keeps the origin out of a box that lies away
    // from it.
    double minX = elements.first().x;
    double minY = elements.first().y;
    double maxRight = minX + elements.first().width;
    double maxBottom = minY + elements.first().height;
    for (const KorvelElement& e : elements) {
        minX = std::min(minX, e.x);
        minY = std::min(minY, e.y);
        maxRight = std::max(maxRight, e.x + e.width);
        maxBottom = std::max(maxBottom, e.y + e.height);
    }
    return QRectF(minX, minY, maxRight - minX, maxBottom - minY);
}

QPointF placementOffset(const QList<KorvelElement>& newElements, const QList<KorvelElement>& sceneElements)
{
    const QRectF box = bounds(newElements);
    // QRectF keeps a negative size as given, so both edges are compared.
    const double left = std::min(box.x(), box.x() + box.width());
    const double top = std::min(box.y(), box.y() + box.height());

    QPointF target(80, 80);
    bool any = false;
    double minX = 0;
    double maxBottom = 0;
    for (const KorvelElement& e : sceneElements) {
        if (e.isDeleted)
            continue;
        minX = any ? std::min(minX, e.x) : e.x;
        maxBottom = any ? std::max(maxBottom, e.y + e.height) : e.y + e.height;
        any = true;
    }
    if (any)
        target = QPointF(minX, maxBottom + 120);
    // With a leftmost x of 50 and a lowest bottom of 300 in the drawing, the target is (50, 420);
    // a new box at (10, 20) then moves by (40, 400).
    return QPointF(target.x() - left, target.y() - top);
}

QSizeF availableCanvasArea(std::optional<QSizeF> keyWindowContent)
{
    if (!keyWindowContent)
        return QSizeF(700, 680);
    // A window content of 1300 by 900 leaves 800 by 780.
    return QSizeF(std::max(keyWindowContent->width() - 500, 400.0), std::max(keyWindowContent->height() - 120, 300.0));
}

std::optional<ViewportFrame> frameViewport(const QRectF& box, QSizeF available)
{
    if (std::abs(box.width()) == 0 || std::abs(box.height()) == 0)
        return std::nullopt;
    // The tighter direction decides. A 1240 by 640 box in 700 by 680 gives 700 / 1400 = 0.5 and
    // 680 / 800 = 0.85, so the zoom is 0.5.
    const double fit = std::min(available.width() / (box.width() + 160), available.height() / (box.height() + 160));
    // A negative box can make a divisor 0 or less; std::clamp keeps the
    // result within the zoom range either way (a NaN fit takes the floor).
    const double zoom = std::isnan(fit) ? 0.1 : std::clamp(fit, 0.1, 1.0);
    const QPointF centre(box.x() + box.width() / 2, box.y() + box.height() / 2);
    // Scroll is in world units, hence the division by zoom. If that box starts at (100, 200), its
    // centre is (720, 520) and the scroll is 700 - 720 = -20 and 680 - 520 = 160.
    return ViewportFrame{zoom, available.width() * 0.5 / zoom - centre.x(), available.height() * 0.5 / zoom - centre.y()};
}

} // namespace korvel
