#include "render/LockBadge.h"

#include <QImage>
#include <QSvgRenderer>

namespace korvel {

// Drawn once from the vector glyph, large enough to stay sharp up to a
// device scale of about 18, and then only read, so any thread may draw it.
const QImage& LockBadge::image()
{
    static const QImage glyph = [] {
        QImage raster(256, 256, QImage::Format_ARGB32_Premultiplied);
        raster.fill(Qt::transparent);
        QSvgRenderer svg(QStringLiteral(":/korvel/render/lock.svg"));
        QPainter painter(&raster);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        return raster;
    }();
    return glyph;
}

QRectF LockBadge::rect(const KorvelElement& element)
{
    return QRectF(element.x + element.width - kSize - 2, element.y + 2, kSize, kSize);
}

void LockBadge::draw(QPainter& painter, const KorvelElement& element)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(element), image());
    painter.restore();
}

} // namespace korvel
