#pragma once

#include <QWidget>

namespace korvel {

// The inside of a floating card, away from its border, as a widget that
// paints every pixel it covers in the card colour; its mask cuts out the
// rounded corners, leaving a cross. Being opaque, it tells the window that
// the canvas under it never shows through, so a pan of the canvas need not
// paint the card and its buttons again there. The pointer passes through to
// the card.
class CardInterior : public QWidget {
    Q_OBJECT
public:
    explicit CardInterior(QWidget* card);

    // Takes the inside of a card of `size` with corners of `radius`.
    void fit(QSize size, double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvel
