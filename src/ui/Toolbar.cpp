/*
 * Builds the tool row and keeps its highlights in step with the application state. A click on a
 * tool only writes to the state; the highlight follows from the state's change signal, so a tool
 * switched elsewhere is shown the same way. Buttons are stored in the order of tools(), and both
 * the highlighting and the lookup by tool rely on positions in that list.
 */
#include "ui/Toolbar.h"

#include "editor/AppState.h"
#include "ui/BarDivider.h"
#include "ui/IconButton.h"

#include <QHBoxLayout>
#include <QMenu>

namespace korvel {

namespace {

IconButton* toolButton(const QString& icon, QWidget* parent)
{
    auto* button = new IconButton(icon, 20, 38, parent);
    button->setTints(Color::themeTextPrimary(), Color::themeAccentDark());
    return button;
}

} // namespace

Toolbar::Toolbar(AppState& appState, QWidget* parent)
    : FloatingCard({0.05, 24, 10}, parent)
    , m_appState(appState)
    , m_aiButton(toolButton(QStringLiteral("wand.and.stars"), this))
    , m_aiMenu(new QMenu(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(8);
    for (const auto& [tool, icon] : tools()) {
        IconButton* button = toolButton(icon, this);
        // The init-capture gives each button's handler its own copy of the tool, which outlives
        // the loop.
        connect(button, &IconButton::clicked, this, [this, tool = tool] { m_appState.setActiveTool(tool); });
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addWidget(new BarDivider(24, Color::themeBorder(), this));
    row->addWidget(m_aiButton);

    m_aiMenu->addAction(tr("Text to Diagram"), this, [this] { m_appState.setShowAIPrompt(true); });
    connect(m_aiButton, &IconButton::clicked, this,
            [this] { m_aiMenu->popup(m_aiButton->mapToGlobal(QPoint(0, m_aiButton->height()))); });

    connect(&m_appState, &AppState::activeToolChanged, this, &Toolbar::refreshTools);
    connect(&m_appState, &AppState::showAIPromptChanged, this,
            [this] { m_aiButton->setHighlighted(m_appState.showAIPrompt()); });
    // The signals report only later changes, so the starting state is applied by hand.
    refreshTools();
    m_aiButton->setHighlighted(m_appState.showAIPrompt());
}

const QList<QPair<ToolType, QString>>& Toolbar::tools()
{
    static const QList<QPair<ToolType, QString>> list = {
        {ToolType::lock, QStringLiteral("lock")},
        {ToolType::hand, QStringLiteral("hand.raised")},
        {ToolType::select, QStringLiteral("cursorarrow")},
        {ToolType::rectangle, QStringLiteral("rectangle")},
        {ToolType::diamond, QStringLiteral("diamond")},
        {ToolType::ellipse, QStringLiteral("circle")},
        {ToolType::arrow, QStringLiteral("arrow.right")},
        {ToolType::line, QStringLiteral("line.diagonal")},
        {ToolType::freedraw, QStringLiteral("pencil.tip")},
        {ToolType::text, QStringLiteral("textformat")},
        {ToolType::image, QStringLiteral("photo")},
        {ToolType::eraser, QStringLiteral("eraser")},
    };
    return list;
}

IconButton* Toolbar::button(ToolType tool) const
{
    // The position comes from allToolTypes() but indexes a list filled from tools(), so both must
    // keep the same order. value() gives nullptr for a tool that is not found, where operator[]
    // would be out of range.
    return m_buttons.value(int(allToolTypes().indexOf(tool)));
}

void Toolbar::refreshTools()
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setHighlighted(tools()[i].first == m_appState.activeTool());
}

} // namespace korvel
