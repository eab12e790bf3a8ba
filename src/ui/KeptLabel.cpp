/*
 * Draws the label's text once into a kept picture and copies that picture at each paint, drawing
 * again only when a Look value, the size or the pixel ratio changes.
 */
#include "ui/KeptLabel.h"

#include "ui/KeptTextFont.h"

#include <QPainter>
#include <QStyle>

namespace korvel {

KeptLabel::KeptLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFont(keptTextFont(font()));
}

void KeptLabel::paintEvent(QPaintEvent*)
{
    // Placed as a label places plain text: aligned for the direction the
    // text itself is written in.
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, alignment()))
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    // The drawing below may read nothing but this Look: a value left out of it could change
    // without the kept picture being drawn again.
    const Look now{text(), font(), palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()),
                   flags, contentsRect()};
    const QPixmap& picture = m_picture.picture(now, size(), devicePixelRatioF(), [&](QPainter& painter) {
        painter.setFont(now.font);
        painter.setPen(now.ink);
        painter.drawText(now.area, now.flags, now.text);
    });
    QPainter(this).drawPixmap(QPointF(0, 0), picture);
}

} // namespace korvel
