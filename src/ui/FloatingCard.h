#pragma once

#include "ui/CachedPicture.h"
#include "ui/CardShadow.h"

#include <QColor>
#include <QWidget>
#include <utility>

namespace korvel {

// The card the floating bars of the canvas screen sit on: a rounded
// rectangle of radius 22 in the card colour with a one-point light border.
//
// The widget covers only the card's opaque pixels (its mask) and paints them
// all, so the window never paints it again because the canvas changed under
// it. What lies around that, the soft shadow and the antialiased corners,
// the canvas beneath paints. The pointer over the corners reaches the canvas
// widget; the canvas screen hands presses there to no one, as the card
// would.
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
    // The card's pixels outside its mask, for the canvas to lay over the
    // shadows, in its parent's coordinates.
    CanvasView::Shadow rim();

    static constexpr double radius = 22;

    // The card's rounded body and border, painted directly into `size`.
    static void paintBody(QPainter& painter, QSize size, const QColor& fill, const QColor& border);
    // The pixels of a card of `size` that its body covers whole: all but the
    // corners, where a square in each stays in, far enough from the rounded
    // edge to be opaque and large enough to hold what the bars put there.
    static QRegion opaqueArea(QSize size);

signals:
    // The card was shown or hidden within its parent, so its shadow comes
    // or goes.
    void shownChanged();

protected:
    // The card's pixels that a child paints whole, which the card leaves
    // to it.
    virtual QRegion paintedByChildren() const { return {}; }
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QPixmap& body();
    // Whether the card is masked to its opaque pixels: where it can paint
    // them whole.
    bool isMasked() const;
    void refreshShape();

    CardShadow m_shadow;
    // The body for its fill and border colours.
    CachedPicture<std::pair<QColor, QColor>> m_body;
};

} // namespace korvel
