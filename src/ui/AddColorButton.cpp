#include "ui/AddColorButton.h"

#include "ui/Color.h"
#include "ui/Icons.h"

#include <QPainter>

namespace korvel {

namespace {

// As wide as a swatch, so that the row keeps its rhythm.
constexpr int kSide = 36;
constexpr double kCircle = 28;
constexpr int kPlus = 11;

} // namespace

AddColorButton::AddColorButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFixedSize(kSide, kSide);
    // Reachable with Tab; a click leaves the keyboard with the canvas.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("plus"));
}

QSize AddColorButton::sizeHint() const
{
    return {kSide, kSide};
}

void AddColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline lies inside the circle's bounds: inset by half its width.
    QPen dashed(Color::themeTextMuted().current(0.4), 1);
    dashed.setCapStyle(Qt::FlatCap);
    dashed.setDashPattern({3, 3});
    painter.setPen(dashed);
    const double inset = (kSide - kCircle) / 2 + 0.5;
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));

    QRect plus(0, 0, kPlus, kPlus);
    plus.moveCenter(rect().center());
    Icons::named(QStringLiteral("plus"), Color::themeTextMuted()).paint(&painter, plus);
}

} // namespace korvel
