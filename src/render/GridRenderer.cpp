#include "render/GridRenderer.h"

#include <QColor>
#include <QMutex>
#include <QPainter>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace korvel {

namespace {

const QColor kSystemGray(142, 142, 147);
constexpr double kMajorRadius = 1.2;
constexpr double kMinorRadius = 0.8;
// Placements of a dot within a pixel, per axis.
constexpr int kPhases = 16;

// Calls `dot(centre, major)` for every dot covering `viewport`; false when
// there is no grid to draw.
template <typename Visit>
bool forEachDot(const QRectF& viewport, double zoom, QPointF scroll, Visit&& dot)
{
    if (!(GridRenderer::kSpacing * zoom >= 6))
        return false;
    // Whole lattice indices: the columns are u = i * 40 for i from the first
    // to the last index, which is exact where repeated addition of 40 is.
    const double spacing = GridRenderer::kSpacing;
    const double firstColumn = std::floor((viewport.left() / zoom - scroll.x()) / spacing);
    const double lastColumn = std::ceil((viewport.right() / zoom - scroll.x()) / spacing);
    const double firstRow = std::floor((viewport.top() / zoom - scroll.y()) / spacing);
    const double lastRow = std::ceil((viewport.bottom() / zoom - scroll.y()) / spacing);
    for (const double v : {firstColumn, lastColumn, firstRow, lastRow})
        if (!std::isfinite(v))
            return false;
    const double count = (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
    if (lastColumn < firstColumn || lastRow < firstRow || count > double(GridRenderer::kMostDots))
        return false;
    for (double i = firstColumn; i <= lastColumn; ++i) {
        const double u = i * spacing;
        const bool majorColumn = std::fmod(u, 100) == 0;
        for (double j = firstRow; j <= lastRow; ++j) {
            const double v = j * spacing;
            dot(QPointF((u + scroll.x()) * zoom, (v + scroll.y()) * zoom), majorColumn && std::fmod(v, 100) == 0);
        }
    }
    return true;
}

QRect inkedRect(const QImage& sprite)
{
    QRect inked;
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x)
            if (qAlpha(sprite.pixel(x, y)) != 0)
                inked |= QRect(x, y, 1, 1);
    return inked;
}

// A dot of each kind drawn at every placement within a pixel, premultiplied.
struct Sprites {
    int margin = 0; // pixels from a sprite's corner to the pixel holding its centre
    int side = 0;
    std::vector<QImage> images; // [major][phaseY][phaseX]
    // The rectangle of each sprite that holds any ink: the rest is never blended.
    std::vector<QRect> inked;

    size_t index(bool major, int phaseX, int phaseY) const
    {
        return size_t((major ? kPhases * kPhases : 0) + phaseY * kPhases + phaseX);
    }

    explicit Sprites(double devicePixelRatio)
    {
        margin = int(std::ceil(kMajorRadius * devicePixelRatio)) + 1;
        side = 2 * margin + 1;
        for (const bool major : {false, true}) {
            const double r = (major ? kMajorRadius : kMinorRadius) * devicePixelRatio;
            QColor color = kSystemGray;
            color.setAlphaF(major ? 0.4 : 0.25);
            for (int py = 0; py < kPhases; ++py)
                for (int px = 0; px < kPhases; ++px) {
                    QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
                    sprite.fill(Qt::transparent);
                    QPainter painter(&sprite);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(color);
                    painter.drawEllipse(QPointF(margin + double(px) / kPhases, margin + double(py) / kPhases), r, r);
                    painter.end();
                    images.push_back(sprite);
                    inked.push_back(inkedRect(sprite));
                }
        }
    }
};

std::shared_ptr<const Sprites> spritesFor(double devicePixelRatio)
{
    static QMutex mutex;
    static std::map<double, std::shared_ptr<const Sprites>> made;
    QMutexLocker lock(&mutex);
    auto& sprites = made[devicePixelRatio];
    if (!sprites)
        sprites = std::make_shared<const Sprites>(devicePixelRatio);
    return sprites;
}

// The pixels of a target whose pixel (0, 0) is device pixel `origin`.
struct Pixels {
    uchar* bits;
    qsizetype stride;
    QPoint origin;

    QRgb& at(int x, int y) const { return reinterpret_cast<QRgb*>(bits + qsizetype(y - origin.y()) * stride)[x - origin.x()]; }
};

// Source-over of the inked rectangle of a premultiplied sprite onto premultiplied
// pixels, cut to `clip`.
void blend(const Pixels& target, const QImage& sprite, const QRect& inked, int left, int spriteTop, const QRect& clip)
{
    const QRect placed = inked.translated(left, spriteTop) & clip;
    for (int y = placed.top(); y <= placed.bottom(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(sprite.constScanLine(y - spriteTop));
        for (int x = placed.left(); x <= placed.right(); ++x) {
            const QRgb s = source[x - left];
            const uint alpha = qAlpha(s);
            if (alpha == 0)
                continue;
            QRgb& d = target.at(x, y);
            const uint keep = 255 - alpha;
            const auto mix = [&](uint sc, uint dc) { return sc + (dc * keep + 127) / 255; };
            d = qRgba(int(mix(qRed(s), qRed(d))), int(mix(qGreen(s), qGreen(d))), int(mix(qBlue(s), qBlue(d))),
                int(mix(alpha, qAlpha(d))));
        }
    }
}

// The nearest placement of `fraction` (0 to 1) in sixteenths, halves
// rounded up, as std::lround does without its call.
int phaseOf(double fraction)
{
    const double placements = fraction * kPhases;
    const int whole = int(placements);
    return placements - whole >= 0.5 ? whole + 1 : whole;
}

} // namespace

QList<GridRenderer::Dot> GridRenderer::dots(const QRectF& viewport, double zoom, QPointF scroll)
{
    QList<Dot> result;
    forEachDot(viewport, zoom, scroll, [&](QPointF centre, bool major) { result.append({centre, major}); });
    return result;
}

void GridRenderer::render(
    QImage& target, QPoint origin, const QRect& rect, double devicePixelRatio, double zoom, QPointF scrollOffset)
{
    const QRect clip = rect & QRect(origin, target.size());
    if (clip.isEmpty() || !(devicePixelRatio > 0) || !std::isfinite(devicePixelRatio)
        || target.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const std::shared_ptr<const Sprites> sprites = spritesFor(devicePixelRatio);
    const Pixels pixels{target.bits(), target.bytesPerLine(), origin};
    // Dots whose picture reaches into the rectangle, in view units.
    const double reach = sprites->margin + 1;
    const QRectF viewport(QPointF(clip.left() - reach, clip.top() - reach) / devicePixelRatio,
        QPointF(clip.right() + 1 + reach, clip.bottom() + 1 + reach) / devicePixelRatio);
    forEachDot(viewport, zoom, scrollOffset, [&](QPointF centre, bool major) {
        const double x = centre.x() * devicePixelRatio;
        const double y = centre.y() * devicePixelRatio;
        const double px = std::floor(x);
        const double py = std::floor(y);
        int phaseX = phaseOf(x - px);
        int phaseY = phaseOf(y - py);
        // Round to the nearest placement; the last one is the next pixel's first.
        const double left = px + (phaseX == kPhases ? 1 : 0) - sprites->margin;
        const double spriteTop = py + (phaseY == kPhases ? 1 : 0) - sprites->margin;
        phaseX %= kPhases;
        phaseY %= kPhases;
        if (left < -1e9 || left > 1e9 || spriteTop < -1e9 || spriteTop > 1e9)
            return;
        const size_t sprite = sprites->index(major, phaseX, phaseY);
        blend(pixels, sprites->images[sprite], sprites->inked[sprite], int(left), int(spriteTop), clip);
    });
}

} // namespace korvel
