#pragma once

#include "ui/CachedPicture.h"
#include "ui/CardShadow.h"

#include <QColor>
#include <QWidget>
#include <utility>

namespace korvel {

class CardInterior;

// The card the floating bars of the canvas screen sit on: a rounded
// rectangle of radius 22 in the card colour with a one-point light border.
// Its soft shadow is painted by the canvas beneath it, so the space the
// shadow covers still belongs to the canvas.
class FloatingCard : public QWidget {
    Q_OBJECT
public:
    struct Shadow {
        double opacity;
        double blur;
        double offsetY;
    };

    FloatingCard(Shadow shadow, QWidget* parent);

    // The shadow the card casts where it is now, in its parent's
    // coordinates.
    CanvasView::Shadow shadow();

    static constexpr double radius = 22;

    // The card's rounded body and border, painted directly into `size`.
    static void paintBody(QPainter& painter, QSize size, const QColor& fill, const QColor& border);

signals:
    // The card was shown or hidden within its parent, so its shadow comes
    // or goes.
    void shownChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CardShadow m_shadow;
    CardInterior* m_interior;
    // The body for its fill and border colours.
    CachedPicture<std::pair<QColor, QColor>> m_body;
};

} // namespace korvel
