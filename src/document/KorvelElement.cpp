/*
 * Builds new elements and compares them field by field. The newX functions all go through make,
 * which supplies the id, seed and nonce, and then attach the data their kind needs; the other
 * fields keep the defaults of the struct. Points of arrows and lines are stored relative to the
 * element's x and y. Equality compares text with canonicallyEqual and numbers exactly.
 */
#include "document/KorvelElement.h"

#include "document/ElementIdentity.h"

#include <cmath>

namespace korvel {

namespace {

bool optionalTextEqual(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Both are set or both are unset here, so an unset a means equal; an unset text never equals
    // an empty one.
    return !a || canonicallyEqual(*a, *b);
}

// Order counts: the same texts in another order are unequal.
bool textListEqual(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!canonicallyEqual(a[i], b[i]))
            return false;
    return true;
}

} // namespace

KorvelElement KorvelElement::make(ElementType type, double x, double y, double width, double height)
{
    KorvelElement e;
    e.id = newElementId();
    e.seed = randomSeed();
    e.versionNonce = randomSeed();
    e.type = type;
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    return e;
}

KorvelElement KorvelElement::newRectangle(QPointF at, QSizeF size)
{
    return make(ElementType::rectangle, at.x(), at.y(), size.width(), size.height());
}

KorvelElement KorvelElement::newEllipse(QPointF at, QSizeF size)
{
    return make(ElementType::ellipse, at.x(), at.y(), size.width(), size.height());
}

KorvelElement KorvelElement::newDiamond(QPointF at, QSizeF size)
{
    return make(ElementType::diamond, at.x(), at.y(), size.width(), size.height());
}

KorvelElement KorvelElement::newText(QPointF at, const QString& text)
{
    KorvelElement e = make(ElementType::text, at.x(), at.y(), 0, 0);
    e.textData = TextElementData{20, FontFamily::handDrawn, TextAlign::left, text};
    return e;
}

// From (100, 100) to (40, 130) gives x 100, y 100, width 60, height 30 and the points (0, 0) and
// (-60, 30): the box loses the direction, the points keep it. The triangle head goes into
// linearData, while the element's own endArrowhead stays unset.
KorvelElement KorvelElement::newArrow(QPointF from, QPointF to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    KorvelElement e = make(ElementType::arrow, from.x(), from.y(), std::abs(dx), std::abs(dy));
    e.linearData = LinearElementData{{ElementPoint{0, 0}, ElementPoint{dx, dy}}, std::nullopt, Arrowhead::triangle};
    return e;
}

KorvelElement KorvelElement::newLine(const QList<QPointF>& points)
{
    // The first point becomes the element's position: (10, 20), (15, 18) is stored as (0, 0), (5,
    // -2). An empty list gives an element at (0, 0) without points.
    const QPointF origin = points.isEmpty() ? QPointF(0, 0) : points.first();
    KorvelElement e = make(ElementType::line, origin.x(), origin.y(), 0, 0);
    LinearElementData data;
    data.points.reserve(points.size());
    for (const QPointF& p : points)
        data.points.append(ElementPoint{p.x() - origin.x(), p.y() - origin.y()});
    e.linearData = data;
    return e;
}

// Scene::setElements notifies only when this finds a difference, so a new field has to be compared
// here too or its changes go unannounced. The in-memory flags count as well, and a NaN in a number
// makes the element unequal even to itself.
bool operator==(const KorvelElement& a, const KorvelElement& b)
{
    return canonicallyEqual(a.id, b.id) && a.type == b.type && a.x == b.x && a.y == b.y && a.width == b.width
        && a.height == b.height && a.angle == b.angle && canonicallyEqual(a.strokeColor, b.strokeColor)
        && canonicallyEqual(a.backgroundColor, b.backgroundColor) && a.fillStyle == b.fillStyle
        && a.strokeWidth == b.strokeWidth && a.strokeStyle == b.strokeStyle && a.roughness == b.roughness
        && a.roundness == b.roundness && a.opacity == b.opacity && a.seed == b.seed && a.version == b.version
        && a.versionNonce == b.versionNonce && textListEqual(a.groupIds, b.groupIds)
        && optionalTextEqual(a.frameId, b.frameId) && a.boundElements == b.boundElements
        && a.isDeleted == b.isDeleted && a.locked == b.locked && optionalTextEqual(a.link, b.link)
        && a.customData == b.customData && a.linearData == b.linearData && a.textData == b.textData
        && a.freeDrawData == b.freeDrawData && a.startArrowhead == b.startArrowhead
        && a.endArrowhead == b.endArrowhead && a.startBinding == b.startBinding && a.endBinding == b.endBinding
        && optionalTextEqual(a.fileId, b.fileId) && a.isPreview == b.isPreview && a.isSelected == b.isSelected;
}

} // namespace korvel
