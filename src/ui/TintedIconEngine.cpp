/*
 * Renders the SVG into a transparent image, recolours it through its alpha and keeps the result in
 * the global pixmap cache. paint, pixmap and scaledPixmap all end in render, with the tint
 * resolved on each call, so an appearance change simply asks for another cache entry.
 */
#include "ui/TintedIconEngine.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>
#include <utility>

namespace korvel {

namespace {
constexpr qreal kDisabledOpacity = 0.35;
}

TintedIconEngine::TintedIconEngine(QString svgPath, Color tint)
    : m_svgPath(std::move(svgPath))
    , m_tint(std::move(tint))
{
}

QPixmap TintedIconEngine::render(const QString& svgPath, const QColor& tint, const QSize& pixelSize,
                                 QIcon::Mode mode)
{
    if (pixelSize.isEmpty())
        return {};
    const bool faded = mode == QIcon::Disabled;
    // Holds everything the pixels depend on, tint alpha included. Only Disabled differs among the
    // modes, so Normal, Active and Selected share an entry.
    const QString cacheKey = QStringLiteral("korvel-icon:%1:%2x%3:%4:%5")
                                 .arg(svgPath)
                                 .arg(pixelSize.width())
                                 .arg(pixelSize.height())
                                 .arg(tint.rgba(), 8, 16)
                                 .arg(int(faded));
    QPixmap cached;
    if (QPixmapCache::find(cacheKey, &cached))
        return cached;

    QSvgRenderer svg(svgPath);
    if (!svg.isValid())
        return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    // SourceIn keeps the alpha already drawn and replaces its colour, so the fill tints the shapes
    // and leaves empty pixels empty.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    QColor colour = tint;
    if (faded)
        colour.setAlphaF(colour.alphaF() * kDisabledOpacity);
    painter.fillRect(image.rect(), colour);
    // The painter must let go of the image before it is moved into the pixmap.
    painter.end();

    const QPixmap pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

void TintedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                             QIcon::State state)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
}

QPixmap TintedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap TintedIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State,
                                       qreal scale)
{
    // Rounded up so a fractional scale does not lose a pixel: 14 at 1.25 is 17.5 and becomes 18.
    const QSize pixelSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    QPixmap pixmap = render(m_svgPath, m_tint.current(), pixelSize, mode);
    // Changes this copy only; the cached pixmap keeps its ratio of 1.
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QIconEngine* TintedIconEngine::clone() const
{
    return new TintedIconEngine(m_svgPath, m_tint);
}

QString TintedIconEngine::key() const
{
    return QStringLiteral("korvel-tinted-svg");
}

} // namespace korvel
