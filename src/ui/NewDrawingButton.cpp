/*
 * Lays out and paints a rounded button with an icon, a title and a fainter shortcut text at the
 * far end. The constructor fixes the fonts and the shortcut text; sizeHint adds up the same
 * paddings and text widths that paintEvent then draws with, so a change to one needs the same
 * change in the other.
 */
#include "ui/NewDrawingButton.h"

#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace korvel {

namespace {

constexpr int kPaddingX = 14;
constexpr int kPaddingY = 10;
constexpr int kSpacing = 8;
constexpr int kIconSize = 13;
constexpr qreal kRadius = 16;
constexpr qreal kHintOpacity = 0.7;

QFont hintFont()
{
    return Theme::font(11);
}

} // namespace

NewDrawingButton::NewDrawingButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_hint(QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText))
{
    setText(tr("New Drawing"));
    setFont(Theme::font(12, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

Color NewDrawingButton::labelColor()
{
    return Color::adaptive(u"#FFFFFF", u"#232323");
}

QSize NewDrawingButton::sizeHint() const
{
    // The fixed parts come to 14 + 13 + 8 + 8 + 14 = 57, to which the two text widths are added.
    const int width = kPaddingX + kIconSize + kSpacing + fontMetrics().horizontalAdvance(text()) + kSpacing
        + QFontMetrics(hintFont()).horizontalAdvance(m_hint) + kPaddingX;
    return {width, kPaddingY + std::max(fontMetrics().height(), kIconSize) + kPaddingY};
}

void NewDrawingButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    QColor fill = Color::themeButtonPrimary().current();
    if (isDown())
        fill = fill.darker(115);
    painter.fillPath(background, fill);

    const QColor label = labelColor().current();
    const QRect content = rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    // In a button 33 high the content spans y 10 to 22, its centre is 16, and the icon starts at
    // 16 - 6 = 10.
    const QRect icon(content.left(), content.center().y() - kIconSize / 2, kIconSize, kIconSize);
    painter.drawPixmap(icon, Icons::pixmap(QStringLiteral("plus"), label, icon.size(), devicePixelRatioF()));

    painter.setPen(label);
    // Title and hint share this rectangle, one at each end, so any extra width opens between them.
    const QRect title = content.adjusted(kIconSize + kSpacing, 0, 0, 0);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, text());
    // Font and opacity change only after the title is drawn, which keeps it at full strength.
    painter.setFont(hintFont());
    painter.setOpacity(kHintOpacity);
    painter.drawText(title, Qt::AlignRight | Qt::AlignVCenter, m_hint);
}

} // namespace korvel
