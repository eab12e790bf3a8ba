/*
 * Places its items from left to right at their size hints, centred vertically, without a QLayout;
 * adding an item or resizing the row places them all again.
 */
#include "ui/SwatchRow.h"

#include <algorithm>

namespace korvel {

SwatchRow::SwatchRow(int spacing, QWidget* parent)
    : QWidget(parent)
    , m_spacing(spacing)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SwatchRow::add(QWidget* item)
{
    item->setParent(this);
    m_items.append(item);
    place();
    // Tells the parent's layout that the size hint has changed.
    updateGeometry();
}

QSize SwatchRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QWidget* item : m_items) {
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    // Spacing goes between items: three of 36 with a spacing of 4 need 116.
    if (!m_items.isEmpty())
        width += m_spacing * int(m_items.size() - 1);
    return {width, height};
}

QSize SwatchRow::minimumSizeHint() const
{
    // A width of 0 lets a layout make the row narrower than its items.
    return {0, sizeHint().height()};
}

void SwatchRow::resizeEvent(QResizeEvent*)
{
    place();
}

void SwatchRow::place()
{
    int x = 0;
    for (QWidget* item : std::as_const(m_items)) {
        const QSize size = item->sizeHint();
        item->setGeometry(x, (height() - size.height()) / 2, size.width(), size.height());
        x += size.width() + m_spacing;
    }
}

} // namespace korvel
