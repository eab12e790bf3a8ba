/*
 * Draws a push button with a gradient background and an optional spinner before its title. The
 * spinner object holds the busy state, and both sizeHint and paintEvent widen the content while it
 * spins. The two have to agree on that width, or the title would no longer fit.
 */
#include "ui/AccentButton.h"

#include "ui/ProgressSpinner.h"
#include "ui/RoundedBox.h"
#include "ui/ThemePalette.h"
#include "ui/UiFont.h"

#include <QPainter>

namespace korvel {

namespace {
constexpr int kSpinnerSize = 16;
constexpr int kSpacing = 8;
} // namespace

AccentButton::AccentButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_spinner(new ProgressSpinner(this))
{
    setFont(uiFont(15, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    // The spinner is drawn by this button's paintEvent, so each turn has to repaint the button.
    connect(m_spinner, &ProgressSpinner::turned, this, qOverload<>(&QWidget::update));
}

bool AccentButton::isBusy() const
{
    return m_spinner->isSpinning();
}

void AccentButton::setBusy(bool busy)
{
    if (busy == isBusy())
        return;
    m_spinner->setSpinning(busy);
    // The spinner changes the preferred width, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

void AccentButton::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    update();
}

void AccentButton::setPadding(int horizontal, int vertical)
{
    m_horizontalPadding = horizontal;
    m_verticalPadding = vertical;
    updateGeometry();
}

QSize AccentButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text());
    if (isBusy())
        width += kSpinnerSize + kSpacing;
    // A title 100 wide and 18 high with the default padding gives 126 by 44, and 150 by 44 while
    // busy.
    return {width + 2 * m_horizontalPadding, std::max(metrics.height(), kSpinnerSize) + 2 * m_verticalPadding};
}

void AccentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_dimmed ? 0.6 : 1.0);
    paintRoundedBox(painter, rect(), 16, ThemePalette::accentGradient());

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int contentWidth = textWidth + (isBusy() ? kSpinnerSize + kSpacing : 0);
    // Centres spinner and title as one block: in a button 200 wide, a title of 100 plus 24 starts
    // at 38, with the text at 62.
    int x = (width() - contentWidth) / 2;
    if (isBusy()) {
        m_spinner->paint(painter, QRectF(x, (height() - kSpinnerSize) / 2.0, kSpinnerSize, kSpinnerSize),
                         Qt::black);
        x += kSpinnerSize + kSpacing;
    }
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace korvel
