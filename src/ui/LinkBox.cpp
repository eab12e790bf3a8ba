/*
 * Paints a link as one line of text on a rounded card. The full link decides the preferred width,
 * while the elided form is worked out anew at each call, so it suits the width of the moment.
 */
#include "ui/LinkBox.h"

#include "ui/Color.h"
#include "ui/RoundedBox.h"

#include <QFontDatabase>
#include <QPainter>

namespace korvel {

namespace {

constexpr int kHorizontalPadding = 10;
constexpr int kVerticalPadding = 8;

} // namespace

LinkBox::LinkBox(const QString& link, QWidget* parent)
    : QWidget(parent)
    , m_link(link)
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    setFont(mono);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString LinkBox::displayedText() const
{
    // At a width of 220 the text gets 220 - 20 = 200 pixels.
    return fontMetrics().elidedText(m_link, Qt::ElideMiddle, width() - 2 * kHorizontalPadding);
}

QSize LinkBox::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_link) + 2 * kHorizontalPadding,
            fontMetrics().height() + 2 * kVerticalPadding};
}

QSize LinkBox::minimumSizeHint() const
{
    // The width leaves out the text, so a layout may shrink the box and have the link elided.
    return {2 * kHorizontalPadding, sizeHint().height()};
}

void LinkBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRoundedBox(painter, rect(), 16, Color::themeCard().current(), Color::themeBorder().current(), 1);
    painter.setPen(Color::themeTextPrimary().current());
    painter.drawText(rect().adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     displayedText());
}

} // namespace korvel
