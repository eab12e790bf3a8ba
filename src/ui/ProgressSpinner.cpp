/*
 * Keeps the step of a turning spoke wheel and draws it on request. While the timer runs, each
 * timeout advances the step and emits turned, upon which the owner repaints and calls paint.
 * Stopping leaves the step alone, so the next start goes on from there.
 */
#include "ui/ProgressSpinner.h"

#include <QPainter>
#include <QtMath>

namespace korvel {

namespace {
constexpr int kSpokes = 8;
// Eight steps of 90 ms make one full turn in 720 ms.
constexpr int kTurnMs = 90;
} // namespace

ProgressSpinner::ProgressSpinner(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(kTurnMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        emit turned();
    });
}

void ProgressSpinner::setSpinning(bool spinning)
{
    // Starting an active QTimer again would restart its interval, so repeated calls would delay
    // the next turn.
    if (spinning == isSpinning())
        return;
    if (spinning)
        m_timer.start();
    else
        m_timer.stop();
}

void ProgressSpinner::paint(QPainter& painter, const QRectF& rect, const QColor& tint) const
{
    const double radius = std::min(rect.width(), rect.height()) / 2;
    const QPointF centre = rect.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Adding the spoke count keeps the age from going negative: at step 0, spoke 7 has age (0 - 7
    // + 8) % 8 = 1.
    for (int i = 0; i < kSpokes; ++i) {
        // The newest spoke is darkest; the ones behind it fade.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor colour = tint;
        // Age 0 keeps the tint's full alpha, and age 7 keeps 1 - 0.8 * 7 / 8 = 0.3 of it.
        colour.setAlphaF(float(tint.alphaF() * (1.0 - 0.8 * age / kSpokes)));
        QPen pen(colour, radius * 0.22, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const double angle = 2 * M_PI * i / kSpokes;
        // Since y grows downward, angle 0 points up and rising angles go clockwise.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * radius * 0.45, centre + direction * radius * 0.9);
    }
    painter.restore();
}

} // namespace korvel
