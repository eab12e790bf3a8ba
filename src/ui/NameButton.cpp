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
    return {textWidth() + kSpacing + kPencil + 2, QFontMetrics(font()).height() + 4};
}

int NameButton::textWidth() const
{
    if (m_measuredText != text() || m_measuredFont != font()) {
        m_textWidth = QFontMetrics(font()).horizontalAdvance(text());
        m_measuredText = text();
        m_measuredFont = font();
    }
    return m_textWidth;
}

void NameButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown())
        painter.setOpacity(0.6);
    const int textWidth = this->textWidth();
    painter.setPen(Color::themeTextPrimary().current());
    painter.drawText(QRect(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    const QRect pencil(textWidth + kSpacing, (height() - kPencil) / 2, kPencil, kPencil);
    painter.drawPixmap(pencil, Icons::pixmap(QStringLiteral("pencil"), Color::themeTextMuted().current(),
                                             pencil.size(), devicePixelRatioF()));
}

} // namespace korvel
