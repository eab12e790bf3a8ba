/*
 * Asks Qt for the active window at each call; the size excludes the window's frame.
 */
#include "ui/KeyWindow.h"

#include <QApplication>
#include <QWidget>

namespace korvel {

std::optional<QSizeF> keyWindowContentSize()
{
    const QWidget* window = QApplication::activeWindow();
    if (!window)
        return std::nullopt;
    return QSizeF(window->size());
}

} // namespace korvel
