#pragma once

#include "document/KorvelElement.h"
#include "render/ElementShape.h"

#include <QHash>
#include <QSet>
#include <QImage>
#include <QMutex>
#include <QPoint>
#include <QTransform>
#include <memory>
#include <optional>

namespace korvel {

// Elements already drawn, each into a small picture of its own at the
// device scale of the frame that drew it, so that the next frame only copies
// it: drawing a picture at whole-pixel positions is far cheaper than
// stroking and filling again. A picture is kept for the element's shape,
// every style value its drawing reads, the frame's scale and rotation and
// the fraction of a pixel the frame is shifted by; panning by whole pixels
// reuses it. Pictures are made from the second frame an element looks the
// same in, so a single drawing (an export) pays nothing for them. Bounded by
// memory, least recently used first out; clearing the shared render cache
// clears them too.
class ElementTiles {
public:
    explicit ElementTiles(qint64 byteLimit = qint64(256) << 20);
    static ElementTiles& shared();

    // Elements larger than this on screen are drawn directly.
    static constexpr int kLargestSide = 512;

    struct Key {
        std::shared_ptr<const ElementShape> shape; // keeps the shape, and so its address, alive
        QString strokeColor;
        QString backgroundColor;
        double opacity = 1;
        double angle = 0;
        bool locked = false;
        qint64 imageKey = 0;
        double m11 = 1, m12 = 0, m21 = 0, m22 = 1;
        double fractionX = 0, fractionY = 0;
        // Not part of the identity: the frame's whole-pixel shift, and where a
        // picture drawn now goes and how large it is.
        QPoint whole;
        QPoint origin;
        QSize size;
        friend bool operator==(const Key& a, const Key& b);
    };

    // The key of the element's picture under `worldToDevice`, or nothing when
    // the element is not drawn through a picture (too large, nothing drawn).
    static std::optional<Key> keyFor(const KorvelElement& element, std::shared_ptr<const ElementShape> shape,
        const QImage* image, const QRectF& deviceExtent, const QTransform& worldToDevice);

    struct Placed {
        QImage picture;
        QPoint origin;
    };
    // The kept picture and where it goes in the frame of `key`.
    std::optional<Placed> find(const Key& key);
    // Starts a frame: pictures unused in this frame and the one before are
    // the ones that may make room.
    void beginFrame();
    // Makes room for a picture of `bytes`, dropping pictures neither this
    // frame nor the previous one used; false when there is no room, so
    // that a drawing larger than the bound draws directly instead of
    // dropping pictures it is still using.
    bool reserve(qint64 bytes);
    // Keeps a picture drawn at `key.origin`.
    void insert(const Key& key, const QImage& picture);
    // Whether a picture for the key is worth drawing: only for an element
    // that looked the same in an earlier frame. A first sighting is noted.
    bool seenBefore(const Key& key);
    void clear();

    // Draws the element into a new picture for `key`.
    static QImage draw(const KorvelElement& element, const ElementShape& shape, const QImage* image, const Key& key,
        const QTransform& worldToDevice);


private:
    struct Entry {
        QImage picture;
        QPoint offset; // the origin less the whole-pixel shift of the frame that drew it
        quint64 lastFrame = 0;
    };
    QMutex m_mutex;
    QHash<Key, Entry> m_entries;
    QSet<size_t> m_seen;
    qint64 m_bytes = 0;
    qint64 m_byteLimit;
    qint64 m_reserved = 0;
    quint64 m_frame = 1;
};

size_t qHash(const ElementTiles::Key& key, size_t seed = 0);

} // namespace korvel
