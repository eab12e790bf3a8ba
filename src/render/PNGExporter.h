#pragma once

#include "document/ImageStore.h"
#include "document/KorvelElement.h"
#include "document/Scene.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <optional>

namespace korvel {

// Renders a drawing off screen, as the canvas draws it, and encodes it as PNG.
class PNGExporter {
public:
    // Largest image made: a drawing that would be larger at the scale asked
    // for is drawn at the largest scale that fits, rather than claim
    // gigabytes.
    static constexpr qint64 kMaxSide = 16384;
    static constexpr qint64 kMaxPixels = qint64(64) << 20;

    // The elements that are not deleted, over `backgroundColor`, framed by
    // their drawn extent grown by `padding` world units, at `scale` pixels
    // per unit or as many less as the bounds need. Nothing for an empty
    // drawing, a size of no pixels, or a failed encoding.
    static std::optional<QByteArray> exportImage(
        const Scene& scene, double scale, double padding, const QColor& backgroundColor, ImageStore* images);
    static std::optional<QByteArray> exportImage(const QList<KorvelElement>& elements, double scale, double padding,
        const QColor& backgroundColor, ImageStore* images);

    // `scale`, or the largest smaller one at which `box` grown by `padding`
    // fits both bounds, so that a big drawing still exports, less sharply.
    static double fittingScale(const QRectF& box, double padding, double scale);

    // The picture before encoding, with the same rules.
    static std::optional<QImage> renderImage(const QList<KorvelElement>& elements, double scale, double padding,
        const QColor& backgroundColor, ImageStore* images);
};

} // namespace korvel
