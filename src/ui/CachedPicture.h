#pragma once

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <optional>
#include <type_traits>

namespace korvel {

// A widget's look kept as a picture at the device pixel ratio, painted
// again only when what it shows changes. The floating bars lie over the
// canvas, so every canvas frame repaints them; a kept picture makes that a
// copy of pixels. `Key` holds everything the look depends on (state and
// resolved colours) and compares with ==. A `QImage` picture is
// premultiplied ARGB, for code that reads its pixels.
template <typename Key, typename Picture = QPixmap>
class CachedPicture {
public:
    // The picture of `size` logical pixels for `key`, painted by
    // `paint(QPainter&)` in logical pixels onto a transparent picture when
    // the key, size or ratio differs from the last.
    template <typename Paint>
    const Picture& picture(const Key& key, QSize size, qreal devicePixelRatio, Paint&& paint)
    {
        if (!m_key || !(*m_key == key) || m_size != size || m_ratio != devicePixelRatio) {
            if constexpr (std::is_same_v<Picture, QImage>)
                m_picture = QImage(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
            else
                m_picture = QPixmap(size * devicePixelRatio);
            m_picture.setDevicePixelRatio(devicePixelRatio);
            m_picture.fill(Qt::transparent);
            QPainter painter(&m_picture);
            paint(painter);
            m_key = key;
            m_size = size;
            m_ratio = devicePixelRatio;
        }
        return m_picture;
    }

private:
    std::optional<Key> m_key;
    QSize m_size;
    qreal m_ratio = 0;
    Picture m_picture;
};

} // namespace korvel
