#include "ui/IconButton.h"

#include "ui/Icons.h"

#include <QPainter>

namespace korvel {

IconButton::IconButton(const QString& iconName, int iconSize, Color tint, QWidget* parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
    , m_iconSize(iconSize)
    , m_tint(tint)
{
    setCursor(Qt::PointingHandCursor);
}

void IconButton::setIconName(const QString& name)
{
    if (name == m_iconName)
        return;
    m_iconName = name;
    update();
}

void IconButton::setBackdrop(Color fill, int diameter)
{
    m_backdrop = fill;
    m_diameter = diameter;
    updateGeometry();
    update();
}

QSize IconButton::sizeHint() const
{
    const int side = std::max(m_iconSize, m_diameter);
    return {side, side};
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (m_backdrop) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_backdrop->current());
        painter.drawEllipse(centre, m_diameter / 2.0, m_diameter / 2.0);
    }
    const QRect iconRect(qRound(centre.x() - m_iconSize / 2.0), qRound(centre.y() - m_iconSize / 2.0), m_iconSize,
                         m_iconSize);
    Icons::named(m_iconName, m_tint).paint(&painter, iconRect);
}

} // namespace korvel
