/*
 * Keeps small pictures of drawn elements from frame to frame and hands them back with a position.
 * The calls build on one another: keyFor() describes a look, find() searches for its picture, and
 * on a miss seenBefore(), reserve(), draw() and insert() decide on, make room for, paint and store
 * a new one. beginFrame() moves the frame counter on, which decides what reserve() may drop. A
 * single mutex guards the entries, the seen hashes and the byte counts; keyFor() and draw() are
 * static and touch none of these, so painting holds no lock.
 */
#include "render/ElementTiles.h"

#include "render/ElementRenderer.h"

#include <QMutexLocker>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace korvel {

// Shapes compare by address and the scale values exactly, so a rebuilt shape or the slightest zoom
// change misses the kept picture.
bool operator==(const ElementTiles::Key& a, const ElementTiles::Key& b)
{
    return a.shape == b.shape && a.strokeColor == b.strokeColor && a.backgroundColor == b.backgroundColor
        && a.opacity == b.opacity && a.angle == b.angle && a.locked == b.locked && a.imageKey == b.imageKey
        && a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22 && a.fractionX == b.fractionX
        && a.fractionY == b.fractionY;
}

// Every value hashed here is also compared by operator==, so equal keys hash alike. A value added
// to the hash must be added to the comparison too.
size_t qHash(const ElementTiles::Key& key, size_t seed)
{
    return qHashMulti(seed, quintptr(key.shape.get()), key.strokeColor, key.backgroundColor, key.opacity, key.angle,
        key.locked, key.imageKey, key.m11, key.m22, key.fractionX, key.fractionY);
}

ElementTiles::ElementTiles(qint64 byteLimit)
    : m_byteLimit(byteLimit)
{
}

ElementTiles& ElementTiles::shared()
{
    static ElementTiles tiles;
    return tiles;
}

std::optional<ElementTiles::Key> ElementTiles::keyFor(const KorvelElement& e, std::shared_ptr<const ElementShape> shape,
    const QImage* image, const QRectF& extent, const QTransform& worldToDevice)
{
    // The negated comparisons also turn away NaN sizes, which a plain >= test would let through.
    if (!shape->drawable || e.type == ElementType::selection || !(extent.width() < kLargestSide)
        || !(extent.height() < kLargestSide) || !std::isfinite(extent.left()) || !std::isfinite(extent.top()))
        return std::nullopt;
    // Patterns made per draw depend on the area drawn: not for pictures.
    const bool closed = e.type == ElementType::rectangle || e.type == ElementType::diamond
        || e.type == ElementType::ellipse;
    if (closed && !shape->fillKept)
        return std::nullopt;
    Key key;
    // The shape is moved from here on, so the checks that read it have to come earlier.
    key.shape = std::move(shape);
    key.strokeColor = e.strokeColor;
    key.backgroundColor = e.backgroundColor;
    key.opacity = e.opacity;
    key.angle = e.angle;
    key.locked = e.locked;
    key.imageKey = image ? image->cacheKey() : 0;
    key.m11 = worldToDevice.m11();
    key.m12 = worldToDevice.m12();
    key.m21 = worldToDevice.m21();
    key.m22 = worldToDevice.m22();
    // floor, not truncation, keeps the fraction in the same direction for negative shifts: -2.25
    // splits into -3 and 0.75.
    const double wholeX = std::floor(worldToDevice.dx());
    const double wholeY = std::floor(worldToDevice.dy());
    key.fractionX = worldToDevice.dx() - wholeX;
    key.fractionY = worldToDevice.dy() - wholeY;
    // Keeps the conversions to int below within range.
    if (!(std::fabs(wholeX) < 1e9) || !(std::fabs(wholeY) < 1e9) || !(std::fabs(extent.left()) < 1e9)
        || !(std::fabs(extent.top()) < 1e9))
        return std::nullopt;
    key.whole = QPoint(int(wholeX), int(wholeY));
    key.origin = QPoint(int(std::floor(extent.left())), int(std::floor(extent.top())));
    // The size runs from the floored left edge to one pixel past the rounded-up right edge: an
    // extent from 10.3 to 20.6 gives origin 10 and width 21 - 10 + 1 = 12.
    key.size = QSize(int(std::ceil(extent.right())) - key.origin.x() + 1, int(std::ceil(extent.bottom())) - key.origin.y() + 1);
    return key;
}

std::optional<ElementTiles::Placed> ElementTiles::find(const Key& key)
{
    QMutexLocker lock(&m_mutex);
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return std::nullopt;
    found->lastFrame = m_frame;
    // The stored offset is free of the shift it was drawn under: a picture drawn at 37 with a
    // shift of 10 has offset 27, and lands at 42 once the shift is 15.
    return Placed{found->picture, found->offset + key.whole};
}

void ElementTiles::beginFrame()
{
    QMutexLocker lock(&m_mutex);
    ++m_frame;
    // Room claimed in the last frame but never filled by insert() is given back here.
    m_reserved = 0;
}

bool ElementTiles::reserve(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    if (m_bytes + m_reserved + bytes > m_byteLimit) {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            // In frame 10 a picture last used in frame 8 goes, one used in frame 9 stays. The
            // sweep drops all such pictures, not just enough of them.
            if (it->lastFrame + 1 < m_frame) {
                m_bytes -= it->picture.sizeInBytes();
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (m_bytes + m_reserved + bytes > m_byteLimit)
        return false;
    m_reserved += bytes;
    return true;
}

void ElementTiles::insert(const Key& key, const QImage& picture)
{
    QMutexLocker lock(&m_mutex);
    Entry& entry = m_entries[key];
    // A new entry holds a null picture of zero bytes; for a key already kept, this takes the
    // replaced picture out of the total.
    m_bytes -= entry.picture.sizeInBytes();
    // Turns the claim made by reserve() into counted bytes; the floor at zero covers a picture
    // inserted without one.
    m_reserved = std::max<qint64>(0, m_reserved - picture.sizeInBytes());
    entry.picture = picture;
    entry.offset = key.origin - key.whole;
    entry.lastFrame = m_frame;
    m_bytes += picture.sizeInBytes();
}

bool ElementTiles::seenBefore(const Key& key)
{
    QMutexLocker lock(&m_mutex);
    const size_t hash = qHash(key);
    if (m_seen.contains(hash))
        return true;
    // Bounds the set at about a million hashes. Forgetting them merely makes a look count as new
    // once more.
    if (m_seen.size() > (1 << 20))
        m_seen.clear();
    m_seen.insert(hash);
    return false;
}

void ElementTiles::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_seen.clear();
    m_bytes = 0;
    m_reserved = 0;
}

QImage ElementTiles::draw(const KorvelElement& element, const ElementShape& shape, const QImage* image, const Key& key,
    const QTransform& worldToDevice)
{
    QImage picture(key.size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The added translation applies after the world transform, bringing the picture's device
    // origin to its own pixel (0, 0).
    painter.setTransform(worldToDevice * QTransform::fromTranslate(-key.origin.x(), -key.origin.y()));
    ElementRenderer::drawElement(element, shape, painter, image);
    return picture;
}

} // namespace korvel
