#pragma once

#include "document/ImageStore.h"
#include "document/KorvelElement.h"
#include "render/RenderCache.h"

#include <QImage>
#include <QList>
#include <QTransform>

namespace korvel {

// Draws many elements onto an image, as fast as the machine allows: shapes
// come from the render cache, elements whose painted extent misses the
// image are skipped, and horizontal bands of the image are drawn at the same
// time on several threads, each through its own image over its rows.
class SceneRenderer {
public:
    // Draws `elements` in order over what `target` holds, mapping world
    // coordinates to the target's pixels with `worldToTarget`. `threads` 0
    // uses one per core. Pictures come from `images` (none draws
    // placeholders).
    static void render(QImage& target, const QList<KorvelElement>& elements, const QTransform& worldToTarget,
        ImageStore* images, int threads = 0, RenderCache& cache = RenderCache::shared());
};

} // namespace korvel
