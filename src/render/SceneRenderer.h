#pragma once

#include "document/ImageStore.h"
#include "document/KorvelElement.h"
#include "render/ElementShape.h"
#include "render/RenderCache.h"

#include <QImage>
#include <QList>
#include <QRegion>
#include <QTransform>
#include <functional>
#include <memory>
#include <vector>

namespace korvel {

// The one scene painter: the canvas's element layer and the PNG export draw
// through it. The area to draw is cut into horizontal bands that the band
// scheduler draws at the same time, each through its own painter over its
// own rows of the target; a band reads the elements and shapes it is given
// and touches nothing shared that Qt could change while drawing.
class SceneRenderer {
public:
    // One element to draw, prepared on the calling thread.
    struct Item {
        const KorvelElement* element = nullptr;
        std::shared_ptr<const ElementShape> shape;
        // The decoded picture of an image element, or none.
        const QImage* picture = nullptr;
        // The device pixels the element can touch.
        QRect device;
    };
    // Draws what lies under the elements into one rectangle of a band:
    // `painter` is in the target's device pixels, and `rows` holds the
    // target's rows from `top` on. Nothing outside `rect` may change.
    using Underlay = std::function<void(QPainter& painter, QImage& rows, int top, const QRect& rect)>;

    // Draws `items` in order over `region` of `target` (device pixels), with
    // `underlay` first when given. `bands` 0 takes as many as the work is
    // worth; 1 draws on the calling thread alone.
    static void paint(QImage& target, const QRegion& region, const QTransform& worldToDevice,
        const std::vector<Item>& items, const Underlay& underlay = {}, int bands = 0);

    // Draws `elements` in order over what `target` holds, mapping world
    // coordinates to the target's pixels with `worldToTarget`; elements that
    // miss the target are skipped. Pictures come from `images` (none draws
    // placeholders).
    static void render(QImage& target, const QList<KorvelElement>& elements, const QTransform& worldToTarget,
        ImageStore* images, int bands = 0, RenderCache& cache = RenderCache::shared());
};

} // namespace korvel
