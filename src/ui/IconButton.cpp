/*
 * Draws an icon button through a cached picture. Setters store state and ask for a repaint;
 * paintEvent then gathers that state into a Look, which serves as the key for the picture and as
 * the only description paintLook draws from. Anything new that affects the drawing must therefore
 * go into Look, or a stale picture could be shown.
 */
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
    // Relies on m_frameSize, already set in the initialiser list.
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

IconButton::Look IconButton::plainLook(const QString& iconName, int glyphSize, const Color& tint, bool enabled,
                                       bool down, bool badge)
{
    // Filled by position, so the order must match the members of Look.
    Look look{iconName, glyphSize, std::nullopt, std::nullopt, tint.current(), enabled, down, std::nullopt};
    if (badge)
        look.badge = Color::themeDanger().current();
    return look;
}

IconButton::Look IconButton::look() const
{
    Look look = plainLook(m_iconName, m_glyphSize, m_highlighted ? m_highlightTint : m_tint, isEnabled(), isDown(),
                          m_badge);
    if (m_backdrop)
        look.backdrop = m_backdrop->current();
    if (m_highlighted) {
        QColor circle = Color::themeAccent().current();
        // Mostly transparent, so a backdrop still shows through the highlight.
        circle.setAlphaF(0.2);
        look.highlight = circle;
    }
    return look;
}

void IconButton::paintLook(QPainter& painter, const Look& look, const QRect& frame)
{
    painter.save();
    // Intersecting keeps whatever clip the caller has set, and restore brings it back.
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The order matters: the highlight is laid over the backdrop.
    for (const std::optional<QColor>& circle : {look.backdrop, look.highlight}) {
        if (circle) {
            painter.setBrush(*circle);
            painter.drawEllipse(QRectF(frame));
        }
    }
    const QRect glyph(QPoint(0, 0), QSize(look.glyphSize, look.glyphSize));
    // Centres the glyph: with a frame of 32 at the origin and a glyph of 18, the centres are 15
    // and 8, so it moves by 7 and leaves 7 on each side.
    const QRect at = glyph.translated(frame.center() - glyph.center());
    if (!look.enabled)
        painter.setOpacity(0.35);
    // Multiplied rather than set, so a button both disabled and down draws its glyph at 0.35 × 0.6
    // = 0.21.
    if (look.down)
        painter.setOpacity(painter.opacity() * 0.6);
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.drawPixmap(at, Icons::pixmap(look.iconName, look.tint, glyph.size(), ratio));
    if (look.badge) {
        // The badge stays at full strength even when the glyph is faded.
        painter.setOpacity(1);
        painter.setBrush(*look.badge);
        // Aligned with the glyph's top-right corner, then 3 right and 2 up.
        painter.drawEllipse(QRectF(at.left() + look.glyphSize + 3 - 7, at.top() - 2, 7, 7));
    }
    painter.restore();
}

void IconButton::paintEvent(QPaintEvent*)
{
    // Taken once, so the key and the drawing describe the same state.
    const Look now = look();
    const QPixmap& picture = m_picture.picture(now, size(), devicePixelRatioF(),
                                               [&](QPainter& painter) { paintLook(painter, now, rect()); });
    QPainter(this).drawPixmap(QPointF(0, 0), picture);
}

} // namespace korvel
