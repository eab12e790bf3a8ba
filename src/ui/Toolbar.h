#pragma once

#include "editor/ToolType.h"
#include "ui/FloatingCard.h"

#include <QList>
#include <QPair>

class QMenu;

namespace korvel {

class AppState;
class IconButton;

// The tool palette over the canvas: one round button per tool in tool
// order, a divider and the AI menu. The active tool and the open AI prompt
// are highlighted, whoever changed them.
class Toolbar : public FloatingCard {
    Q_OBJECT
public:
    explicit Toolbar(AppState& appState, QWidget* parent = nullptr);

    // Each tool with the name of its icon, in tool order.
    static const QList<QPair<ToolType, QString>>& tools();

    IconButton* button(ToolType tool) const;
    IconButton* aiButton() const { return m_aiButton; }
    QMenu* aiMenu() const { return m_aiMenu; }

private:
    void refreshTools();

    AppState& m_appState;
    QList<IconButton*> m_buttons;
    IconButton* m_aiButton;
    QMenu* m_aiMenu;
};

} // namespace korvel
