/*
 * Paints a slider and turns pointer positions and keys into values of a range of real numbers.
 * Pointer and key input both go through editValue, which clamps, stores, repaints and emits
 * valueEdited; setValue does the same without the signal, so a handler of valueEdited can write
 * the value back without starting a loop. Painting and valueAt share trackStart and trackLength,
 * so within the track the knob's centre lands under the pointer.
 */
#include "ui/ContinuousSlider.h"

#include "ui/Color.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

constexpr int kHeight = 20;
constexpr double kKnob = 16;
constexpr double kTrack = 4;
// Arrow keys move by this share of the range, Page Up and Page Down by ten.
constexpr double kKeyStep = 0.01;

} // namespace

ContinuousSlider::ContinuousSlider(double minimum, double maximum, QWidget* parent)
    : QWidget(parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_value(minimum)
{
    // Reachable with Tab; a click leaves the keyboard with the canvas.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ContinuousSlider::sizeHint() const
{
    return {120, kHeight};
}

QSize ContinuousSlider::minimumSizeHint() const
{
    // Two knob widths, 32, still leave the knob's centre a stretch of 16 to travel.
    return {int(kKnob) * 2, kHeight};
}

double ContinuousSlider::clamped(double value) const
{
    // A NaN compares false with both bounds, so clamping alone would let it through. Infinities
    // also keep the current value instead of jumping to an end.
    if (!std::isfinite(value))
        return m_value;
    return std::clamp(value, m_minimum, m_maximum);
}

void ContinuousSlider::setValue(double value)
{
    value = clamped(value);
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void ContinuousSlider::editValue(double value)
{
    value = clamped(value);
    if (value == m_value)
        return;
    m_value = value;
    update();
    emit valueEdited(m_value);
}

double ContinuousSlider::trackStart() const
{
    return kKnob / 2;
}

double ContinuousSlider::trackLength() const
{
    // At least 1, because valueAt divides by this length and the widget can be laid out narrower
    // than the knob.
    return std::max(1.0, width() - kKnob);
}

double ContinuousSlider::valueAt(double x) const
{
    // With a range of 0 to 100 and a width of 120, the track starts at 8 and is 104 long, so x =
    // 60 gives a share of 0.5 and the value 50. A drag beyond either end gives that end's value.
    const double share = std::clamp((x - trackStart()) / trackLength(), 0.0, 1.0);
    return m_minimum + share * (m_maximum - m_minimum);
}

void ContinuousSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An empty range puts the knob at the start instead of dividing by zero.
    const double share = m_maximum > m_minimum ? (m_value - m_minimum) / (m_maximum - m_minimum) : 0;
    const double knobX = trackStart() + share * trackLength();
    const double middle = height() / 2.0;
    const QRectF track(trackStart(), middle - kTrack / 2, trackLength(), kTrack);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::themeBorderLight().current());
    painter.drawRoundedRect(track, kTrack / 2, kTrack / 2);
    painter.setBrush(Color::themeAccent().current());
    painter.drawRoundedRect(QRectF(track.left(), track.top(), knobX - track.left(), kTrack), kTrack / 2, kTrack / 2);

    const QRectF knob(knobX - kKnob / 2, middle - kKnob / 2, kKnob, kKnob);
    painter.setBrush(Color::themeCard().current());
    painter.setPen(QPen(Color::themeBorder().current(), 1));
    painter.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));
    if (hasFocus()) {
        painter.setPen(QPen(Color::themeAccent().current(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(knob.adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

void ContinuousSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    editValue(valueAt(event->position().x()));
}

void ContinuousSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Move events report no single button, so the held ones are checked.
    if (event->buttons() & Qt::LeftButton)
        editValue(valueAt(event->position().x()));
}

void ContinuousSlider::keyPressEvent(QKeyEvent* event)
{
    // Over a range of 0 to 50 an arrow key moves by 0.5 and a page key by 5. Steps past an end are
    // clamped in editValue.
    const double step = (m_maximum - m_minimum) * kKeyStep;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        editValue(m_value - step);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        editValue(m_value + step);
        break;
    case Qt::Key_PageDown:
        editValue(m_value - 10 * step);
        break;
    case Qt::Key_PageUp:
        editValue(m_value + 10 * step);
        break;
    case Qt::Key_Home:
        editValue(m_minimum);
        break;
    case Qt::Key_End:
        editValue(m_maximum);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace korvel
