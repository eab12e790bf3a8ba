#pragma once

#include "canvas/ViewTransform.h"
#include "document/KorvelElement.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRegion>
#include <QSize>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class ImageStore;
class Scene;
struct ElementShape;

// The canvas's background, dot grid and elements as last drawn, kept in an
// image at the device pixel ratio so that a redraw costs what changed: an
// unchanged scene is not drawn again, a change of some elements redraws the
// area they covered before and cover now, and a pan moves the pixels and
// draws only the strips it uncovers. Large areas are drawn in bands on all
// cores.
class ElementLayer {
public:
    // Everything besides the elements that the pixels depend on.
    struct Setting {
        QSize size;
        qreal devicePixelRatio = 1;
        ViewTransform transform;
        QColor background = Qt::white;
        bool grid = false;
        // The element that is not drawn (a text being edited in place).
        std::optional<QString> skippedId;
    };

    ElementLayer();
    ~ElementLayer();
    ElementLayer(const ElementLayer&) = delete;
    ElementLayer& operator=(const ElementLayer&) = delete;

    // Brings the pixels up to date with the scene's elements and `setting`.
    void update(const Scene& scene, ImageStore& images, const Setting& setting);
    // The next update draws everything again.
    void invalidate();
    // Forgets the elements as well, for a scene that was replaced.
    void reset();

    bool isValid() const { return m_valid; }
    // The pixels, with the device pixel ratio of the setting they show.
    const QImage& image() const { return m_image; }
    const Setting& setting() const { return m_setting; }
    // The device pixels the last update drew, empty when it drew nothing.
    const QRegion& lastDrawnRegion() const { return m_lastDrawn; }

private:
    struct Entry {
        // Where the element's pixels can reach (world units); nothing for an
        // element that draws nothing.
        std::optional<QRectF> extent;
        bool measured = false;
        std::shared_ptr<const ElementShape> shape;
    };

    // Takes the scene's elements and adds to `dirty` the device pixels of
    // every element that changed, before and after.
    void syncElements(const QList<KorvelElement>& current, QRegion* dirty);
    void measure(const std::vector<qsizetype>& indices);
    // The device pixels an element may touch under the current setting.
    QRect deviceRect(const std::optional<QRectF>& extent) const;
    bool isDrawn(qsizetype index) const;
    // Moves the pixels by whole device pixels; false when nothing of the
    // old picture stays in view.
    bool shift(int dx, int dy);
    void draw(const QRegion& region, ImageStore& images);

    Setting m_setting;
    bool m_valid = false;
    QImage m_image;
    QList<KorvelElement> m_elements;
    std::vector<Entry> m_entries;
    QRegion m_lastDrawn;
};

} // namespace korvel
