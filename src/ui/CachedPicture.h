#pragma once

#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <optional>

namespace korvel {

// A widget's look kept as a picture at the device pixel ratio, painted
// again only when what it shows changes. The floating bars lie over the
// canvas, so every canvas frame repaints them; a kept picture makes that a
// copy of pixels. `Key` holds everything the look depends on (state and
// resolved colours) and compares with ==.
template <typename Key>
class CachedPicture {
public:
    // The picture of `size` logical pixels for `key`, painted by
    // `paint(QPainter&)` in logical pixels onto a transparent picture when
    // the key, size or ratio differs from the last.
    template <typename Paint>
    const QPixmap& picture(const Key& key, QSize size, qreal devicePixelRatio, Paint&& paint)
    {
        if (!m_key || !(*m_key == key) || m_size != size || m_ratio != devicePixelRatio) {
            m_pixmap = QPixmap(size * devicePixelRatio);
            m_pixmap.setDevicePixelRatio(devicePixelRatio);
            m_pixmap.fill(Qt::transparent);
            QPainter painter(&m_pixmap);
            paint(painter);
            m_key = key;
            m_size = size;
            m_ratio = devicePixelRatio;
        }
        return m_pixmap;
    }

private:
    std::optional<Key> m_key;
    QSize m_size;
    qreal m_ratio = 0;
    QPixmap m_pixmap;
};

} // namespace korvel
