/*
 * Holds the fixed size and the mark for painted buttons; subclasses supply paintEvent, which
 * QAbstractButton leaves pure virtual.
 */
#include "ui/MarkableButton.h"

namespace korvel {

MarkableButton::MarkableButton(QSize size, QWidget* parent)
    : QAbstractButton(parent)
    , m_size(size)
{
    setFixedSize(size);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void MarkableButton::setMarked(bool marked)
{
    // Setting the current state again schedules no repaint.
    if (marked == m_marked)
        return;
    m_marked = marked;
    update();
}

QSize MarkableButton::sizeHint() const
{
    return m_size;
}

} // namespace korvel
