/*
 * Paints a check box and its label by hand, while QAbstractButton keeps the checked state and
 * handles the clicks. The box sits at the left edge and the label follows after a fixed gap, in
 * the size calculation as in the painting.
 */
#include "ui/AccentCheckBox.h"

#include "ui/Color.h"
#include "ui/Icons.h"
#include "ui/RoundedBox.h"
#include "ui/UiFont.h"

#include <QPainter>

namespace korvel {

namespace {
constexpr int kBox = 16;
constexpr int kSpacing = 8;
constexpr int kTick = 9;
} // namespace

AccentCheckBox::AccentCheckBox(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCheckable(true);
    setFont(uiFont(12));
    setCursor(Qt::PointingHandCursor);
}

QSize AccentCheckBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A label 80 wide and 14 high gives 16 + 8 + 80 = 104 by 16, the box being the taller part.
    return {kBox + kSpacing + metrics.horizontalAdvance(text()), std::max(kBox, metrics.height())};
}

void AccentCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Centred vertically: in a widget 20 high the box starts at 2.
    const QRectF box(0, (height() - kBox) / 2.0, kBox, kBox);
    const QColor accent = Color::themeAccent().current();
    if (isChecked()) {
        paintRoundedBox(painter, box, 4, accent, accent, 1);
        // Centred in the box at 3.5 from its left edge; toRect then brings it to whole pixels for
        // the icon.
        const QRectF tick(box.center().x() - kTick / 2.0, box.center().y() - kTick / 2.0, kTick, kTick);
        Icons::named(QStringLiteral("checkmark"), QColor(Qt::black)).paint(&painter, tick.toRect());
    } else {
        paintRoundedBox(painter, box, 4, Qt::transparent, Color::themeBorder().current(), 1);
    }
    painter.setFont(font());
    painter.setPen(Color::themeTextSecondary().current());
    painter.drawText(QRect(kBox + kSpacing, 0, width() - kBox - kSpacing, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace korvel
