#pragma once

#include "canvas/ViewTransform.h"
#include "document/ElementFingerprint.h"
#include "document/KorvelElement.h"

#include <QColor>
#include <QImage>
#include <QMetaObject>
#include <QList>
#include <QRegion>
#include <QSize>
#include <QVarLengthArray>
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
// area they covered before and cover now, and a pan draws only the strips
// it uncovers. The picture is kept wrapped around its edges: a pan moves
// where it starts rather than its pixels, and the strips take the place of
// what went out of view. Large areas are drawn in bands on all cores.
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

    // The layer of `scene`'s elements, which must outlive it.
    explicit ElementLayer(const Scene& scene);
    ~ElementLayer();
    ElementLayer(const ElementLayer&) = delete;
    ElementLayer& operator=(const ElementLayer&) = delete;

    // Brings the pixels up to date with the scene's elements and `setting`.
    void update(ImageStore& images, const Setting& setting);
    // The next update draws everything again.
    void invalidate();

    // Between these, elements that change are lifted: the rest is kept as a
    // picture for the gesture and each update draws only the lifted ones,
    // over it and on top of the others. The update after the end draws
    // their area again in stacking order.
    void beginGesture();
    void endGesture();

    // A tile of the view, kept in one place of the storage: the view's
    // device pixels `view` are the storage's pixels `view` moved by
    // `offset`.
    struct Tile {
        QRect view;
        QPoint offset;
    };

    bool isValid() const { return m_valid; }
    // The pixels as they stand in the view, with the device pixel ratio of
    // the setting they show; a picture left wrapped by pans is put straight
    // first, which moves all its pixels once.
    const QImage& image();
    // The pixels as kept, wrapped: read them through tiles().
    const QImage& storage() const { return m_image; }
    // The tiles of `rect` (device pixels of the view) in the storage: one
    // while the picture is not wrapped, at most four.
    QVarLengthArray<Tile, 4> tiles(const QRect& rect) const;
    const Setting& setting() const { return m_setting; }
    // The device pixels the last update drew, empty when it drew nothing.
    const QRegion& lastDrawnRegion() const { return m_lastDrawn; }

private:
    // What the layer knows of one element of the scene, at the same index.
    // The element itself is only ever read from the scene: bands and
    // measuring threads run while the main thread waits for them, so it
    // cannot change under them, and the layer keeps no copy of the drawing.
    struct Entry {
        // Where the element's pixels can reach (world units); nothing for an
        // element that draws nothing.
        std::optional<QRectF> extent;
        std::shared_ptr<const ElementShape> shape;
        // The element as last drawn, and the inputs of its shape, as
        // digests: enough to see what an edit changed.
        ElementFingerprint print;
        quint64 shapePrint = 0;

        static Entry of(const KorvelElement& element);
    };

    // What an element's digests are now: its print, and the inputs of its
    // shape when more than its colours differ from its entry's (else 0).
    struct Digest {
        ElementFingerprint print;
        quint64 shapePrint = 0;
    };

    // Catches up with the scene's elements after a change and adds to
    // `dirty` the device pixels of every element that changed, before and
    // after.
    void syncElements(QRegion* dirty);
    // The digests of the elements at `indices`, made on all cores: digesting
    // is most of what catching up with many edited elements costs.
    std::vector<Digest> digestsOf(const std::vector<qsizetype>& indices) const;
    // Brings the entry at `index` up to the element's digests `now` when
    // they differ, adding the device pixels it covered to `covered`: an
    // element that only took other colours keeps its shape and extent and
    // joins `repainted`; any other change drops them and joins `changed`,
    // to be measured again.
    void catchUp(qsizetype index, const Digest& now, std::vector<QRect>& covered,
        std::vector<qsizetype>& repainted, std::vector<qsizetype>& changed);
    // Measures the entries at `indices`, making the shapes they lack.
    void measure(const std::vector<qsizetype>& indices);
    std::shared_ptr<const ElementShape> shapeFor(qsizetype index) const;
    // The device pixels an element may touch under the current setting.
    QRect deviceRect(const std::optional<QRectF>& extent) const;
    bool isDrawn(qsizetype index) const;
    // Moves the picture by whole device pixels, turning it around its
    // edges; false when nothing of the old picture stays in view.
    bool shift(int dx, int dy);
    // Which elements a draw takes.
    enum class Part { all, still, lifted };
    // Draws `region` of `target`, the background and grid first unless only
    // lifted elements are drawn.
    void draw(const QRegion& region, ImageStore& images, QImage& target, Part part);
    // Brings the picture without the lifted elements up to date after
    // `newlyLifted` joined them, then copies it under `dirty` and draws the
    // lifted elements over.
    void drawLifted(const QRegion& dirty, const QRegion& vacated, ImageStore& images);
    // Ends lifting: the lifted elements' area is drawn again by the next
    // update.
    void dropLift();

    const Scene& m_scene;
    QMetaObject::Connection m_sceneWatch;
    QMetaObject::Connection m_editWatch;
    // What changed since the last update: everything, or the elements at
    // these indices, edited in place.
    bool m_wholeChange = true;
    QList<qsizetype> m_edited;
    // The notice of the change being announced named its elements.
    bool m_editNoticed = false;
    Setting m_setting;
    bool m_valid = false;
    QImage m_image;
    // Where the view's top left pixel is kept in m_image (and m_still).
    QPoint m_origin;
    std::vector<Entry> m_entries;
    QRegion m_lastDrawn;
    // Elements changed by the last sync, and where they were before.
    std::vector<qsizetype> m_lastChanged;
    QRegion m_vacated;

    bool m_gesture = false;
    std::vector<bool> m_lifted;
    qsizetype m_liftedCount = 0;
    QImage m_still;
    bool m_stillValid = false;
    QRegion m_settle;
};

} // namespace korvel
