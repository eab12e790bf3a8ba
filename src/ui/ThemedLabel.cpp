/*
 * Creates the label without a parent, so the caller must give it one or delete it; markup in the
 * text shows literally.
 */
#include "ui/ThemedLabel.h"

#include "ui/Color.h"
#include "ui/Theme.h"

#include <QLabel>

namespace korvel {

QLabel* themedLabel(const QString& text, int pixelSize, const Color& color, QFont::Weight weight)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(pixelSize, weight));
    Theme::keepTextColor(*label, color);
    return label;
}

} // namespace korvel
