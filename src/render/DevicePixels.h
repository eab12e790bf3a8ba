#pragma once

#include <QPainter>
#include <QTransform>

namespace korvel {

// Lets a painter draw in device pixels for the life of this object, its
// world transform set aside and put back after. A save and restore of the
// painter's whole state, clip included, cost more than a small element's
// own pixels; a painter with a view transform still takes that way.
class DevicePixels {
public:
    explicit DevicePixels(QPainter& painter)
        : m_painter(painter)
        , m_world(painter.worldTransform())
        , m_saved(painter.viewTransformEnabled())
    {
        if (m_saved)
            painter.save();
        painter.resetTransform();
    }

    ~DevicePixels()
    {
        if (m_saved)
            m_painter.restore();
        else
            m_painter.setWorldTransform(m_world);
    }

    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

private:
    QPainter& m_painter;
    QTransform m_world;
    bool m_saved;
};

} // namespace korvel
