/*
 * Shows a text with a pencil after it, drawn through a cache of the finished picture. paintEvent
 * gathers the current inputs into a Look and passes it to the cache with paintLook as the drawing
 * routine, then copies the pixmap it gets back. sizeHint and paintLook share the width from
 * textWidth, so they agree on where the pencil goes.
 */
#include "ui/NameButton.h"

#include "ui/Color.h"
#include "ui/Icons.h"
#include "ui/KeptTextFont.h"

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
    setFont(keptTextFont(name));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("Rename drawing"));
}

QSize NameButton::sizeHint() const
{
    return {textWidth() + kSpacing + kPencil + 2, QFontMetrics(font()).height() + 4};
}

int NameButton::textWidth() const
{
    // Checking text and font here spares any setter from having to reset the width. An empty name
    // that matches the initial state correctly yields 0.
    if (m_measuredText != text() || m_measuredFont != font()) {
        m_textWidth = QFontMetrics(font()).horizontalAdvance(text());
        m_measuredText = text();
        m_measuredFont = font();
    }
    return m_textWidth;
}

void NameButton::paintLook(QPainter& painter, const Look& look) const
{
    if (look.down)
        painter.setOpacity(0.6);
    const int textWidth = this->textWidth();
    painter.setFont(look.font);
    painter.setPen(look.ink);
    painter.drawText(QRect(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, look.text);
    const QRect pencil(textWidth + kSpacing, (height() - kPencil) / 2, kPencil, kPencil);
    painter.drawPixmap(pencil, Icons::pixmap(QStringLiteral("pencil"), look.pencil, pencil.size(), devicePixelRatioF()));
}

void NameButton::paintEvent(QPaintEvent*)
{
    // Colours are resolved before the lookup, so a change of appearance gives a Look unequal to
    // the last.
    const Look now{text(), font(), Color::themeTextPrimary().current(), Color::themeTextMuted().current(), isDown()};
    const QPixmap& picture = m_picture.picture(now, size(), devicePixelRatioF(),
                                               [&](QPainter& painter) { paintLook(painter, now); });
    QPainter(this).drawPixmap(QPointF(0, 0), picture);
}

} // namespace korvel
