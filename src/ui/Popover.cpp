/*
 * Places a popup frame under an anchor and turns its close event into a signal.
 */
#include "ui/Popover.h"

#include "ui/Color.h"

#include <QCloseEvent>
#include <QPainter>

namespace korvel {

Popover::Popover(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
}

void Popover::popUp(QWidget* within, const QRect& anchor)
{
    // Top plus height is used because QRect::bottom() is one less: top 10 and height 20 give 30,
    // not 29.
    const QPoint below =
        within->mapToGlobal(QPoint(anchor.left() + anchor.width() / 2, anchor.top() + anchor.height()));
    // Centring uses the current width, so the popover must have its size before this call.
    move(below.x() - width() / 2, below.y());
    show();
}

void Popover::closeEvent(QCloseEvent* event)
{
    QFrame::closeEvent(event);
    emit closed();
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Color::themePanel().current());
}

} // namespace korvel
