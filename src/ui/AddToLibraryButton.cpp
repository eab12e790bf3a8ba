/*
 * Draws an icon and a text as one centred group. The size hint and the painting use the same
 * constants and font metrics, so they agree on the group's width.
 */
#include "ui/AddToLibraryButton.h"

#include "ui/Color.h"
#include "ui/Icons.h"
#include "ui/SystemFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace korvel {

namespace {

constexpr int kIcon = 12;
constexpr int kSpacing = 6;
constexpr int kPadding = 8;

} // namespace

AddToLibraryButton::AddToLibraryButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setText(QStringLiteral("Add to library"));
    setFont(SystemFont::caption());
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize AddToLibraryButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int content = kIcon + kSpacing + metrics.horizontalAdvance(text());
    return {content, std::max(kIcon, metrics.height()) + 2 * kPadding};
}

QSize AddToLibraryButton::minimumSizeHint() const
{
    // Zero width lets a layout shrink the button below the width of its text.
    return {0, sizeHint().height()};
}

void AddToLibraryButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    // At width 200 with text 82 wide the group takes 12 + 6 + 82 = 100 and starts at 50. In a
    // button narrower than the group this goes negative and both ends are cut.
    const int left = (width() - (kIcon + kSpacing + textWidth)) / 2;
    const int middle = height() / 2;
    Icons::named(QStringLiteral("bookmark"), Color::themeTextSecondary())
        .paint(&painter, QRect(left, middle - kIcon / 2, kIcon, kIcon));
    painter.setPen(Color::themeTextSecondary().current());
    painter.drawText(QRect(left + kIcon + kSpacing, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace korvel
