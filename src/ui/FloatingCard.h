#pragma once

#include <QWidget>

namespace korvel {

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CardShadow* m_shadow;
};

} // namespace korvel
