/*
 * Wraps a ProgressSpinner in a widget, starting it on show, stopping it on hide and repainting at
 * each turn it reports.
 */
#include "ui/Spinner.h"

#include <QPainter>

namespace korvel {

Spinner::Spinner(const QColor& colour, int diameter, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
{
    setFixedSize(diameter, diameter);
    // Mouse events go to whatever lies beneath the spinner.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_spinner, &ProgressSpinner::turned, this, qOverload<>(&QWidget::update));
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_spinner.paint(painter, QRectF(rect()), m_colour);
}

void Spinner::showEvent(QShowEvent*)
{
    m_spinner.setSpinning(true);
}

void Spinner::hideEvent(QHideEvent*)
{
    m_spinner.setSpinning(false);
}

} // namespace korvel
