/*
 * Paints a sidebar row by hand and turns a left press and release inside it into one clicked()
 * signal. The setters store a flag and schedule a repaint if it changed. sizeHint() and
 * paintEvent() use the same padding, icon frame and spacing, so a change to one has to be carried
 * into the other.
 */
#include "ui/SidebarRow.h"

#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace korvel {

namespace {

constexpr int kIconFrame = 20;
constexpr int kIconSize = 16;
constexpr int kSpacing = 10;
constexpr int kHeartSize = 9;
constexpr int kTitlePixels = 13;
constexpr qreal kRadius = 16;

} // namespace

SidebarRow::SidebarRow(const QString& iconName, const Color& iconTint, const QString& title, QMargins padding,
                       QWidget* parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_iconTint(iconTint)
    , m_title(title)
    , m_padding(padding)
{
    setFont(Theme::font(kTitlePixels));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(title);
}

void SidebarRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void SidebarRow::setShowsHeart(bool heart)
{
    if (m_heart == heart)
        return;
    m_heart = heart;
    update();
}

// With a side padding of 12 the width is 54 plus the title's. The heart is not counted: it takes
// its room from the title, which is elided to fit.
QSize SidebarRow::sizeHint() const
{
    const int line = std::max(fontMetrics().height(), kIconSize);
    return {m_padding.left() + kIconFrame + kSpacing + fontMetrics().horizontalAdvance(m_title) + m_padding.right(),
            m_padding.top() + line + m_padding.bottom()};
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QColor tint = Color::themeAccent().current();
        tint.setAlphaF(0.15);
        QPainterPath background;
        background.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(background, tint);
    }
    const QRect content = rect().marginsRemoved(m_padding);
    const QColor iconColor = m_selected ? Color::themeAccentDark().current() : m_iconTint.current();
    const QColor titleColor = m_selected ? Color::themeAccentDark().current() : Color::themeTextPrimary().current();

    // The icon is centred in a frame of fixed width, which makes the titles of all rows start at
    // the same place.
    const QRect iconFrame(content.left(), content.top(), kIconFrame, content.height());
    const QRect iconRect(QPoint(), QSize(kIconSize, kIconSize));
    painter.drawPixmap(iconRect.translated(iconFrame.center() - iconRect.center()),
                       Icons::pixmap(m_iconName, iconColor, iconRect.size(), devicePixelRatioF()));

    // QRect::right() is the last pixel inside, hence the corrections by 1. In a row 226 wide with
    // a side padding of 12, content spans 12 to 213, the icon frame ends at 31 and the title
    // starts at 42. A heart covers 205 to 213 and moves the title's end from 213 to 195.
    int right = content.right();
    if (m_heart) {
        const QRect heart(right - kHeartSize + 1, content.center().y() - kHeartSize / 2, kHeartSize, kHeartSize);
        painter.drawPixmap(heart, Icons::pixmap(QStringLiteral("heart.fill"), Color::themeDanger().current(),
                                                heart.size(), devicePixelRatioF()));
        right = heart.left() - kSpacing;
    }
    const QRect titleRect(iconFrame.right() + 1 + kSpacing, content.top(), right - iconFrame.right() - kSpacing,
                          content.height());
    painter.setPen(titleColor);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_title, Qt::ElideRight, titleRect.width()));
}

// The base handler is not called, as it would ignore the event and pass the press on to the
// parent. Pressing another button before the release cancels the click.
void SidebarRow::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void SidebarRow::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal, so handlers find the row ready for the next press.
    m_pressed = false;
    if (click)
        emit clicked();
}

} // namespace korvel
