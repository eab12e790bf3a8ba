#pragma once

#include <QAction>
#include <QKeySequence>

namespace korvel {

// A menu item owned by `parent`, with an optional shortcut.
inline QAction* makeMenuAction(QObject* parent, const QString& title, const QKeySequence& shortcut = {})
{
    auto* action = new QAction(title, parent);
    action->setShortcut(shortcut);
    return action;
}

} // namespace korvel
