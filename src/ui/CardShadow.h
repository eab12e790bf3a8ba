#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

namespace korvel {

// The soft shadow under a floating card: black at a given opacity, blurred,
// offset downward. The blur is computed once per card size and kept, so a
// canvas frame that repaints under it only copies pixels, and none of those
// the opaque card covers or the blur leaves clear: its mask keeps the widget
// to the rest, so a pan paints the canvas again under no more than that.
// The pointer passes through to the canvas.
class CardShadow : public QWidget {
    Q_OBJECT
public:
    CardShadow(double radius, double opacity, double blur, double offsetY, QWidget* parent);

    // Takes the place the shadow of a card at `card` covers.
    void follow(const QRect& card);

    // The blurred shadow of a rounded rectangle of `size`, with `blur`
    // logical pixels of soft edge around it.
    static QImage render(QSize size, double radius, double opacity, double blur, qreal devicePixelRatio);

    // The rectangle around the pixels of `shadow` that the blur coloured,
    // in logical pixels.
    static QRect colouredRect(const QImage& shadow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int spread() const;
    // The shadow for the widget's current size at `devicePixelRatio`.
    QImage renderAt(qreal devicePixelRatio) const;
    // Renders the shadow for the current size and ratio and keeps the
    // widget (by its mask) to the pixels it colours outside the card.
    void refresh();
    // Where the opaque part of the card lies over the shadow.
    QRegion hiddenByCard() const;

    double m_radius;
    double m_opacity;
    double m_blur;
    double m_offsetY;
    QImage m_image;
};

} // namespace korvel
