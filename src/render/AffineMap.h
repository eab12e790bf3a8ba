#pragma once

#include <QPointF>
#include <QTransform>

namespace korvel {

// A transform's mapping of points, inlined, with the kind of transform
// found once rather than for every point: QTransform::map is a call that
// asks each time, and rasterizers map every corner of every element. The
// arithmetic is Qt's own for each kind, so the points come out the same.
class AffineMap {
public:
    explicit AffineMap(const QTransform& t)
        : m_type(t.type())
        , m_t(t)
    {
    }

    QPointF operator()(QPointF p) const
    {
        switch (m_type) {
        case QTransform::TxNone:
            return p;
        case QTransform::TxTranslate:
            return {p.x() + m_t.dx(), p.y() + m_t.dy()};
        case QTransform::TxScale:
            return {m_t.m11() * p.x() + m_t.dx(), m_t.m22() * p.y() + m_t.dy()};
        case QTransform::TxRotate:
        case QTransform::TxShear:
            return {m_t.m11() * p.x() + m_t.m21() * p.y() + m_t.dx(), m_t.m12() * p.x() + m_t.m22() * p.y() + m_t.dy()};
        default:
            return m_t.map(p);
        }
    }

private:
    QTransform::TransformationType m_type;
    QTransform m_t;
};

} // namespace korvel
