#include "ui/ShareButton.h"

#include "ui/Color.h"

#include <QPainter>

namespace korvel {

namespace {

constexpr int kSpinner = 12;
constexpr int kSpacing = 5;

} // namespace

ShareButton::ShareButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setText(tr("Share"));
    QFont label = font();
    label.setPixelSize(12);
    label.setWeight(QFont::DemiBold);
    setFont(label);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_spinnerAngle = (m_spinnerAngle + 30) % 360;
        update();
    });
}

void ShareButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    if (busy)
        m_spin.start();
    else
        m_spin.stop();
    updateGeometry();
    update();
}

QSize ShareButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int label = metrics.horizontalAdvance(text()) + (m_busy ? kSpinner + kSpacing : 0);
    return {label + 28, std::max(metrics.height(), kSpinner) + 12};
}

void ShareButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::themeAccent().current());
    const qreal capsule = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), capsule, capsule);

    int x = 14;
    if (m_busy) {
        const QRectF spinner(x + 1, (height() - kSpinner) / 2.0 + 1, kSpinner - 2, kSpinner - 2);
        painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(spinner, -m_spinnerAngle * 16, 270 * 16);
        x += kSpinner + kSpacing;
    }
    painter.setPen(Qt::white);
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace korvel
