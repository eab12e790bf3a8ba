/*
 * Measures and paints the title bar's items from plain values. The three size() results correspond
 * to the sizes the layout asks for, and paint() draws into the rectangles it hands out, so both
 * must count the same paddings. A rectangle may be narrower than the measured size, in which case
 * clipping cuts the item. The items painted here save and restore the painter, so their settings
 * do not leak into the next one.
 */
#include "ui/TitleBarLook.h"

#include "ui/Icons.h"
#include "ui/TitleBarLayout.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace korvel {

namespace {

constexpr int kPencil = 9;
constexpr int kPencilSpacing = 6;
constexpr int kSpinner = 12;
constexpr int kSpinnerSpacing = 5;

// The flags a label gives plain text: left aligned for the direction the
// text is written in, centred on the height.
int statusFlags(const QString& text)
{
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    return int(QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter))
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
}

} // namespace

QSize TitleBarLook::Name::size() const
{
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text) + kPencilSpacing + kPencil + 2, metrics.height() + 4};
}

void TitleBarLook::Name::paint(QPainter& painter, const QRect& frame) const
{
    painter.save();
    // The text is drawn at its full width even in a narrowed frame, so the clip cuts it, and the
    // pencil behind it goes first. Intersecting keeps a clip the caller has set.
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.translate(frame.topLeft());
    if (down)
        painter.setOpacity(0.6);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, textWidth + 1, frame.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    const QRect at(textWidth + kPencilSpacing, (frame.height() - kPencil) / 2, kPencil, kPencil);
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.drawPixmap(at, Icons::pixmap(QStringLiteral("pencil"), pencil, at.size(), ratio));
    painter.restore();
}

QSize TitleBarLook::Status::size() const
{
    const QFontMetrics metrics(font);
    return {metrics.size(statusFlags(text), text).width(), metrics.height()};
}

void TitleBarLook::Status::paint(QPainter& painter, const QRect& frame) const
{
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(frame, statusFlags(text), text);
    painter.restore();
}

QSize TitleBarLook::Share::size() const
{
    const QFontMetrics metrics(font);
    const int label = metrics.horizontalAdvance(text) + (busy ? kSpinner + kSpinnerSpacing : 0);
    // The 28 is the 14 before the label, where paint() starts, and as much after it. The height
    // counts the spinner even when idle, so turning busy widens the capsule by 12 + 5 = 17 but
    // leaves its height alone.
    return {label + 28, std::max(metrics.height(), kSpinner) + 12};
}

void TitleBarLook::Share::paint(QPainter& painter, const QRect& frame) const
{
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.translate(frame.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    if (down)
        painter.setOpacity(0.8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(capsule);
    const qreal radius = frame.height() / 2.0;
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(frame.size())), radius, radius);

    int x = 14;
    if (busy) {
        // Inset by 1 on each side, because the 1.5 wide pen reaches 0.75 outside the arc and has
        // to stay within the 12 pixel box.
        const QRectF spinner(x + 1, (frame.height() - kSpinner) / 2.0 + 1, kSpinner - 2, kSpinner - 2);
        painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree and run counter-clockwise, so the minus makes a
        // growing spinnerAngle turn clockwise; the arc covers three quarters of a circle.
        painter.drawArc(spinner, -spinnerAngle * 16, 270 * 16);
        x += kSpinner + kSpinnerSpacing;
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(x, 0, frame.width() - x, frame.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

void TitleBarLook::paintDot(QPainter& painter, const QColor& fill, const QRect& frame)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(frame));
    painter.restore();
}

void TitleBarLook::paint(QPainter& painter, const TitleBarLayout& layout) const
{
    if (name)
        name->paint(painter, layout.name);
    paintDot(painter, dot, layout.dot);
    status.paint(painter, layout.status);
    IconButton::paintLook(painter, bell, layout.bell);
    IconButton::paintLook(painter, exportIcon, layout.exportIcon);
    share.paint(painter, layout.share);
    IconButton::paintLook(painter, more, layout.more);
}

} // namespace korvel
