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
    // Largest image made: beyond either bound the export gives nothing
    // rather than claim gigabytes.
    static constexpr qint64 kMaxSide = 16384;
    static constexpr qint64 kMaxPixels = qint64(64) << 20;

    // The elements that are not deleted, over `backgroundColor`, framed by
    // their drawn extent grown by `padding` world units, at `scale` pixels
    // per unit. Nothing for an empty drawing, a size of no pixels or beyond
    // the bounds, or a failed encoding.
    static std::optional<QByteArray> exportImage(
        const Scene& scene, double scale, double padding, const QColor& backgroundColor, ImageStore* images);
    static std::optional<QByteArray> exportImage(const QList<KorvelElement>& elements, double scale, double padding,
        const QColor& backgroundColor, ImageStore* images);

    // The picture before encoding, with the same rules.
    static std::optional<QImage> renderImage(const QList<KorvelElement>& elements, double scale, double padding,
        const QColor& backgroundColor, ImageStore* images);
};

} // namespace korvel
