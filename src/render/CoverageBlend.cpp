#include "render/CoverageBlend.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegion>

namespace korvel {

CoverageBlend::CoverageBlend(QPainter& painter, const QColor& color, const QRect& block)
    : m_painter(painter)
    , m_block(block)
{
    QPaintDevice* device = painter.device();
    if (!device)
        return;
    const QRect within = block & QRect(0, 0, device->width(), device->height());
    if (within.isEmpty())
        return;
    if (painter.hasClipping()) {
        for (const QRect& r : painter.clipRegion() & within)
            m_clip.append(r);
    } else {
        m_clip.append(within);
    }
    if (m_clip.isEmpty())
        return;
    m_top = m_clip.front().top();
    m_bottom = m_clip.back().bottom();
    QImage* image = imageBehind(painter);
    if (image == device && image->format() == QImage::Format_ARGB32_Premultiplied
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
        m_bits = image->bits();
        m_stride = image->bytesPerLine();
        m_color = &CoverageColor::of(color, painter.opacity());
    } else {
        // Qt applies the opacity as it draws the picture.
        m_picture.assign(size_t(block.width()) * size_t(block.height()), 0);
        m_color = &CoverageColor::of(color);
    }
}

QImage* CoverageBlend::imageBehind(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32 ? image : nullptr;
}

CoverageBlend::~CoverageBlend()
{
    if (m_picture.empty())
        return;
    const QImage picture(reinterpret_cast<const uchar*>(m_picture.data()), m_block.width(), m_block.height(),
        qsizetype(m_block.width()) * qsizetype(sizeof(QRgb)), QImage::Format_ARGB32_Premultiplied);
    m_painter.drawImage(m_block.topLeft(), picture);
}

} // namespace korvel
