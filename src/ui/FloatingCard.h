#pragma once

#include "ui/CachedPicture.h"

#include <QColor>
#include <QWidget>
#include <utility>

namespace korvel {

class CardInterior;
class CardShadow;

// The card the floating bars of the canvas screen sit on: a rounded
// rectangle of radius 22 in the card colour with a one-point light border.
// Its soft shadow is a separate widget behind it that lets the pointer
// through, so the space the shadow covers still belongs to the canvas.
class FloatingCard : public QWidget {
    Q_OBJECT
public:
    struct Shadow {
        double opacity;
        double blur;
        double offsetY;
    };

    FloatingCard(Shadow shadow, QWidget* parent);

    // The shadow widget, a sibling placed and stacked with the card.
    CardShadow* shadow() const { return m_shadow; }
    // Moves the card and its shadow together.
    void place(const QRect& geometry);

    static constexpr double radius = 22;

    // The card's rounded body and border, painted directly into `size`.
    static void paintBody(QPainter& painter, QSize size, const QColor& fill, const QColor& border);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CardShadow* m_shadow;
    CardInterior* m_interior;
    // The body for its fill and border colours.
    CachedPicture<std::pair<QColor, QColor>> m_body;
};

} // namespace korvel
