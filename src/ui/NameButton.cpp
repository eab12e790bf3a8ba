#include "ui/NameButton.h"

#include "ui/Color.h"
#include "ui/Icons.h"

#include <QPainter>

namespace korvel {

namespace {

constexpr int kPencil = 9;
constexpr int kSpacing = 6;

} // namespace

NameButton::NameButton(QWidget* parent)
    : QAbstractButton(parent)
{
    QFont name = font();
    name.setPixelSize(13);
    name.setWeight(QFont::Medium);
    setFont(name);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("Rename drawing"));
}

QSize NameButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + kSpacing + kPencil + 2, metrics.height() + 4};
}

void NameButton::paintEvent(QPaintEvent*)
{
    const Look now{text(), font(), isDown(), Color::themeTextPrimary().current(), Color::themeTextMuted().current()};
    const QPixmap& picture = m_picture.picture(now, size(), devicePixelRatioF(),
                                               [&](QPainter& painter) { paintLook(painter, now); });
    QPainter(this).drawPixmap(QPointF(0, 0), picture);
}

void NameButton::paintLook(QPainter& painter, const Look& look) const
{
    if (look.down)
        painter.setOpacity(0.6);
    painter.setFont(look.font);
    const QFontMetrics metrics(look.font);
    const int textWidth = metrics.horizontalAdvance(look.text);
    painter.setPen(look.name);
    painter.drawText(QRect(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, look.text);
    const QRect pencil(textWidth + kSpacing, (height() - kPencil) / 2, kPencil, kPencil);
    painter.drawPixmap(pencil, Icons::pixmap(QStringLiteral("pencil"), look.pencil, pencil.size(), devicePixelRatioF()));
}

} // namespace korvel
