#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>

class QPainter;

namespace korvel {

// Fills a rounded rectangle and outlines it with a stroke that stays inside
// `rect`; a zero stroke width draws no outline.
void paintRoundedBox(QPainter& painter, const QRectF& rect, double radius, const QBrush& fill,
                     const QColor& stroke = QColor(), double strokeWidth = 0);

} // namespace korvel
