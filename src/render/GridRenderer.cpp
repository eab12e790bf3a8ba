#include "render/GridRenderer.h"

#include <QColor>
#include <QPainterPath>
#include <cmath>

namespace korvel {

namespace {

const QColor kSystemGray(142, 142, 147);
constexpr double kMajorRadius = 1.2;
constexpr double kMinorRadius = 0.8;

} // namespace

QList<GridRenderer::Dot> GridRenderer::dots(const QRectF& viewport, double zoom, QPointF scroll)
{
    QList<Dot> result;
    if (!(kSpacing * zoom >= 6))
        return result;
    // Whole lattice indices: the columns are u = i * 40 for i from the first
    // to the last index, which is exact where repeated addition of 40 is.
    const double firstColumn = std::floor((viewport.left() / zoom - scroll.x()) / kSpacing);
    const double lastColumn = std::ceil((viewport.right() / zoom - scroll.x()) / kSpacing);
    const double firstRow = std::floor((viewport.top() / zoom - scroll.y()) / kSpacing);
    const double lastRow = std::ceil((viewport.bottom() / zoom - scroll.y()) / kSpacing);
    for (const double v : {firstColumn, lastColumn, firstRow, lastRow})
        if (!std::isfinite(v))
            return result;
    const double count = (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
    if (lastColumn < firstColumn || lastRow < firstRow || count > double(kMostDots))
        return result;
    result.reserve(qsizetype(count));
    for (double i = firstColumn; i <= lastColumn; ++i) {
        const double u = i * kSpacing;
        for (double j = firstRow; j <= lastRow; ++j) {
            const double v = j * kSpacing;
            const bool major = std::fmod(u, 100) == 0 && std::fmod(v, 100) == 0;
            result.append({QPointF((u + scroll.x()) * zoom, (v + scroll.y()) * zoom), major});
        }
    }
    return result;
}

void GridRenderer::render(QPainter& painter, const QRectF& viewport, double zoom, QPointF scrollOffset)
{
    const QList<Dot> grid = dots(viewport, zoom, scrollOffset);
    if (grid.isEmpty())
        return;
    QPainterPath major;
    QPainterPath minor;
    for (const Dot& dot : grid) {
        const double r = dot.major ? kMajorRadius : kMinorRadius;
        (dot.major ? major : minor).addEllipse(dot.centre, r, r);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor majorColor = kSystemGray;
    majorColor.setAlphaF(0.4);
    QColor minorColor = kSystemGray;
    minorColor.setAlphaF(0.25);
    painter.fillPath(minor, minorColor);
    painter.fillPath(major, majorColor);
    painter.restore();
}

} // namespace korvel
