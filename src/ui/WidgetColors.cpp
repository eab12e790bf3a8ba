/*
 * Changes a copy of the widget's palette and sets it back, so other roles keep their colours.
 * Labels draw with WindowText, text fields with Text.
 */
#include "ui/WidgetColors.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace korvel {

void setTextColor(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
    }
    widget.setPalette(palette);
}

} // namespace korvel
