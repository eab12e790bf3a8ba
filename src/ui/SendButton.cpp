#include "ui/SendButton.h"

#include "ui/Icons.h"
#include "ui/Spinner.h"
#include "ui/ThemePalette.h"

#include <QPainter>

namespace korvel {

SendButton::SendButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_spinner(new Spinner(Qt::black, 16, this))
{
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    m_spinner->move(12, 12);
    m_spinner->hide();
}

void SendButton::setProcessing(bool processing)
{
    m_processing = processing;
    m_spinner->setVisible(processing);
    update();
}

void SendButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemePalette::accentGradient());
    painter.drawEllipse(rect());
    if (!m_processing) {
        const QPixmap arrow = Icons::pixmap(QStringLiteral("arrow.up"), Qt::black, QSize(16, 16), devicePixelRatioF());
        painter.drawPixmap(12, 12, arrow);
    }
}

} // namespace korvel
