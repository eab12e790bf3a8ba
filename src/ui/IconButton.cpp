#include "ui/IconButton.h"

#include "ui/Icons.h"

#include <QPainter>

namespace korvel {

IconButton::IconButton(const QString& iconName, int glyphSize, int frameSize, QWidget* parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
    , m_glyphSize(glyphSize)
    , m_frameSize(frameSize)
    , m_tint(Color::themeTextSecondary())
    , m_highlightTint(Color::themeAccentDark())
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setFixedSize(sizeHint());
}

void IconButton::setIconName(const QString& name)
{
    if (name == m_iconName)
        return;
    m_iconName = name;
    update();
}

void IconButton::setBackdrop(const Color& fill)
{
    m_backdrop = fill;
    update();
}

void IconButton::setTints(const Color& normal, const Color& highlighted)
{
    m_tint = normal;
    m_highlightTint = highlighted;
    update();
}

void IconButton::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void IconButton::setBadge(bool badge)
{
    if (badge == m_badge)
        return;
    m_badge = badge;
    update();
}

QSize IconButton::sizeHint() const
{
    return {m_frameSize, m_frameSize};
}

IconButton::Look IconButton::look() const
{
    Look look{m_iconName, std::nullopt, std::nullopt, (m_highlighted ? m_highlightTint : m_tint).current(),
              isEnabled(), isDown(), std::nullopt};
    if (m_backdrop)
        look.backdrop = m_backdrop->current();
    if (m_highlighted) {
        QColor circle = Color::themeAccent().current();
        circle.setAlphaF(0.2);
        look.highlight = circle;
    }
    if (m_badge)
        look.badge = Color::themeDanger().current();
    return look;
}

void IconButton::paintLook(QPainter& painter, const Look& look) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    painter.setPen(Qt::NoPen);
    for (const std::optional<QColor>& circle : {look.backdrop, look.highlight}) {
        if (circle) {
            painter.setBrush(*circle);
            painter.drawEllipse(frame);
        }
    }
    const QRect glyph(QPoint(0, 0), QSize(m_glyphSize, m_glyphSize));
    const QRect at = glyph.translated(rect().center() - glyph.center());
    if (!look.enabled)
        painter.setOpacity(0.35);
    if (look.down)
        painter.setOpacity(painter.opacity() * 0.6);
    painter.drawPixmap(at, Icons::pixmap(look.iconName, look.tint, glyph.size(), devicePixelRatioF()));
    if (look.badge) {
        painter.setOpacity(1);
        painter.setBrush(*look.badge);
        // Aligned with the glyph's top-right corner, then 3 right and 2 up.
        painter.drawEllipse(QRectF(at.left() + m_glyphSize + 3 - 7, at.top() - 2, 7, 7));
    }
}

void IconButton::paintEvent(QPaintEvent*)
{
    const Look now = look();
    const QPixmap& picture = m_picture.picture(now, size(), devicePixelRatioF(),
                                               [&](QPainter& painter) { paintLook(painter, now); });
    QPainter(this).drawPixmap(QPointF(0, 0), picture);
}

} // namespace korvel
