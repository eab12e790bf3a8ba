#pragma once

#include "canvas/CanvasView.h"

#include <QImage>
#include <QRect>
#include <QRegion>

namespace korvel {

// The soft shadow under a floating card: black at a given opacity, blurred,
// offset downward. The canvas paints it beneath the card, so the pointer
// still reaches the canvas there. The blur is computed once per card size
// and kept, so a canvas frame that repaints under it only copies pixels, and
// none of those the opaque card covers or the blur leaves clear.
class CardShadow {
public:
    CardShadow(double radius, double opacity, double blur, double offsetY);

    // The shadow of a card at `card`, in the coordinates `card` is in, that
    // shows around `hidden`, the card's opaque pixels in its own coordinates.
    CanvasView::Shadow castBy(const QRect& card, const QRegion& hidden, qreal devicePixelRatio);

    // The blurred shadow of a rounded rectangle of `size`, with `blur`
    // logical pixels of soft edge around it.
    static QImage render(QSize size, double radius, double opacity, double blur, qreal devicePixelRatio);

    // The rectangle around the pixels of `shadow` that the blur coloured,
    // in logical pixels.
    static QRect colouredRect(const QImage& shadow);

private:
    int spread() const;

    double m_radius;
    double m_opacity;
    double m_blur;
    double m_offsetY;
    // The last shadow, kept for the card size it was rendered for.
    QImage m_image;
    QSize m_cardSize;
    QRect m_coloured;
};

} // namespace korvel
