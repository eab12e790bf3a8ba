/*
 * Paints a capsule with a label, and a turning arc before it while busy. setBusy starts or stops
 * the timer that advances the angle, and each tick requests a repaint. paintEvent gathers the
 * current state into a Look and draws the picture kept for it, with paintLook as the routine that
 * renders one.
 */
#include "ui/ShareButton.h"

#include "ui/Color.h"
#include "ui/KeptTextFont.h"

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
    setFont(keptTextFont(label));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 80 ms make one turn in about a second.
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
    // The size hint grows by 17 pixels while busy, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize ShareButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int label = metrics.horizontalAdvance(text()) + (m_busy ? kSpinner + kSpacing : 0);
    // The 28 covers 14 pixels on each side, matching the starting x in paintLook.
    return {label + 28, std::max(metrics.height(), kSpinner) + 12};
}

void ShareButton::paintEvent(QPaintEvent*)
{
    // The angle is held at 0 when idle, so a leftover angle cannot make two equal idle looks
    // differ.
    const Look now{text(), font(), Color::themeAccent().current(), m_busy, m_busy ? m_spinnerAngle : 0, isDown()};
    const QPixmap& picture = m_picture.picture(now, size(), devicePixelRatioF(),
                                               [&](QPainter& painter) { paintLook(painter, now); });
    QPainter(this).drawPixmap(QPointF(0, 0), picture);
}

// State that affects the drawing must be read from look: a value taken from the button directly
// would not take part in the comparison of looks.
void ShareButton::paintLook(QPainter& painter, const Look& look) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.down)
        painter.setOpacity(0.8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.capsule);
    // A radius of half the height turns both ends into semicircles.
    const qreal capsule = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), capsule, capsule);

    int x = 14;
    if (look.busy) {
        // The inset of 1 keeps the 1.5-pixel pen, which reaches 0.75 beyond its path, inside the
        // 12-pixel box.
        const QRectF spinner(x + 1, (height() - kSpinner) / 2.0 + 1, kSpinner - 2, kSpinner - 2);
        painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the minus sign makes the
        // arc turn clockwise; 270 degrees leave a quarter open.
        painter.drawArc(spinner, -look.spinnerAngle * 16, 270 * 16);
        x += kSpinner + kSpacing;
    }
    painter.setFont(look.font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, look.text);
}

} // namespace korvel
