/*
 * Draws the undeleted elements into an image and encodes it as PNG bytes. Both exportImage
 * overloads lead to renderImage, which frames the elements, settles scale and size, fills the
 * background and passes the image to SceneRenderer; PngEncoder then compresses the result. The
 * scale is settled first, because both sides and the transform must share it.
 */
#include "render/PNGExporter.h"

#include "render/ElementExtent.h"
#include "render/PngEncoder.h"
#include "render/SceneRenderer.h"

#include <QColorSpace>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Whole pixels of a side, or nothing when the number is not usable.
std::optional<qint64> pixels(double extent, double padding, double scale)
{
    // Truncation drops a part pixel: extent 100.4, padding 10 and scale 2 give 240.8, hence 240. A
    // side under one pixel becomes 0 and is refused below.
    const double value = std::trunc((extent + 2 * padding) * scale);
    if (!std::isfinite(value) || value <= 0 || value > double(PNGExporter::kMaxSide))
        return std::nullopt;
    return qint64(value);
}

} // namespace

double PNGExporter::fittingScale(const QRectF& box, double padding, double scale)
{
    const double width = box.width() + 2 * padding;
    const double height = box.height() + 2 * padding;
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height)))
        return scale;
    const double side = double(kMaxSide);
    // The third bound limits the area: 10000 by 10000 units at scale 2 come down to 8192 / 100 /
    // 100 = 0.8192, which is 8192 pixels a side. Separate roots keep width * height from
    // overflowing.
    double fitted = std::min({scale, side / width, side / height,
                              std::sqrt(double(kMaxPixels)) / std::sqrt(width) / std::sqrt(height)});
    // Rounding may leave the product a hair over the bound: a pixel less on
    // the longer side settles it.
    if (std::trunc(width * fitted) * std::trunc(height * fitted) > double(kMaxPixels))
        fitted *= 1 - 1 / (std::max(width, height) * fitted);
    return fitted;
}

std::optional<QImage> PNGExporter::renderImage(const QList<KorvelElement>& elements, double scale, double padding,
    const QColor& backgroundColor, ImageStore* images)
{
    QList<KorvelElement> drawn;
    for (const KorvelElement& e : elements)
        if (!e.isDeleted)
            drawn.append(e);
    if (drawn.isEmpty())
        return std::nullopt;
    const auto box = ElementExtent::drawnUnion(drawn);
    if (!box)
        return std::nullopt;
    scale = fittingScale(*box, padding, scale);
    const auto width = pixels(box->width(), padding, scale);
    const auto height = pixels(box->height(), padding, scale);
    if (!width || !height || *width * *height > kMaxPixels)
        return std::nullopt;

    QImage image(int(*width), int(*height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::transparent);
    // The translation applies before the scale, so with padding 10 and scale 2 the box's left edge
    // lands on pixel 20.
    const QTransform worldToImage =
        QTransform::fromTranslate(padding - box->x(), padding - box->y()) * QTransform::fromScale(scale, scale);
    {
        // The painter has to end with this block: an image takes one active painter at a time, and
        // the renderer is given the image next.
        QPainter painter(&image);
        painter.setTransform(worldToImage);
        painter.fillRect(QRectF(box->x() - padding, box->y() - padding, box->width() + 2 * padding,
                             box->height() + 2 * padding),
            backgroundColor);
    }
    SceneRenderer::render(image, drawn, worldToImage, images);
    return image;
}

std::optional<QByteArray> PNGExporter::exportImage(const QList<KorvelElement>& elements, double scale,
    double padding, const QColor& backgroundColor, ImageStore* images)
{
    const auto image = renderImage(elements, scale, padding, backgroundColor, images);
    if (!image)
        return std::nullopt;
    return PngEncoder::encode(*image);
}

std::optional<QByteArray> PNGExporter::exportImage(
    const Scene& scene, double scale, double padding, const QColor& backgroundColor, ImageStore* images)
{
    return exportImage(scene.elements(), scale, padding, backgroundColor, images);
}

} // namespace korvel
