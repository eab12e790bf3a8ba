/*
 * Paints a gradient disc with either an arrow or a spinner on top, as m_processing decides. Each
 * turn of the spinner requests a repaint.
 */
#include "ui/SendButton.h"

#include "ui/Icons.h"
#include "ui/ThemePalette.h"

#include <QPainter>

namespace korvel {

SendButton::SendButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    // QWidget::update is overloaded, and qOverload picks the version without arguments.
    connect(&m_spinner, &ProgressSpinner::turned, this, qOverload<>(&QWidget::update));
}

void SendButton::setProcessing(bool processing)
{
    m_processing = processing;
    m_spinner.setSpinning(processing);
    update();
}

void SendButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so the disc and its symbol fade together.
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemePalette::accentGradient());
    painter.drawEllipse(rect());
    if (m_processing) {
        // A 16-pixel symbol at 12 is centred in the 40-pixel button.
        m_spinner.paint(painter, QRectF(12, 12, 16, 16), Qt::black);
        return;
    }
    painter.drawPixmap(12, 12, Icons::pixmap(QStringLiteral("arrow.up"), Qt::black, QSize(16, 16), devicePixelRatioF()));
}

} // namespace korvel
