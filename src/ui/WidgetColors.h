#pragma once

class QColor;
class QWidget;

namespace korvel {

// Gives a label or text field one text colour whether it is active,
// inactive or disabled.
void setTextColor(QWidget& widget, const QColor& color);

} // namespace korvel
