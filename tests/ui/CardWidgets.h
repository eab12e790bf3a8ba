#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace korvel::test {

// What the window shows of a floating card's own widgets, laid over
// `painter` (in the coordinates of the card's parent): the card and its
// children within the card's mask.
inline void paintCardWidgets(QPainter& painter, QWidget& card)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    QImage own(card.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    own.setDevicePixelRatio(ratio);
    own.fill(Qt::transparent);
    // Rendered whole and cut here: a render within the mask places the
    // children elsewhere.
    card.render(&own, {}, {}, QWidget::DrawChildren | QWidget::IgnoreMask);
    painter.save();
    painter.setClipRegion(card.mask().translated(card.pos()));
    painter.drawImage(card.pos(), own);
    painter.restore();
}

} // namespace korvel::test
