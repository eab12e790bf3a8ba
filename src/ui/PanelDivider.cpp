/*
 * Fills a strip one pixel high, stretching sideways with its layout, in a border colour resolved
 * at each paint.
 */
#include "ui/PanelDivider.h"

#include "ui/Color.h"

#include <QPainter>

namespace korvel {

PanelDivider::PanelDivider(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PanelDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Color::themeBorderLight().current());
}

} // namespace korvel
