/*
 * Connects a row of buttons to the editor state in both directions. A click changes the state or
 * runs one of the caller's actions; the bar's look then follows from the state's change signals,
 * so it also keeps up with changes made elsewhere. The three refresh lambdas do that updating.
 */
#include "ui/BottomBar.h"

#include "editor/AppState.h"
#include "ui/BarDivider.h"
#include "ui/IconButton.h"

#include <QHBoxLayout>
#include <QLabel>

namespace korvel {

BottomBar::BottomBar(AppState& appState, Actions actions, QWidget* parent)
    : FloatingCard({0.04, 12, 4}, parent)
    , m_appState(appState)
    , m_hand(new IconButton(QStringLiteral("hand.raised"), 14, 30, this))
    , m_zoomOut(new IconButton(QStringLiteral("minus"), 12, 26, this))
    , m_percentage(new QLabel(this))
    , m_zoomIn(new IconButton(QStringLiteral("plus"), 12, 26, this))
    , m_undo(new IconButton(QStringLiteral("arrow.uturn.backward"), 13, 28, this))
    , m_redo(new IconButton(QStringLiteral("arrow.uturn.forward"), 13, 28, this))
{
    // The hand is tinted, not circled, while active.
    m_hand->setTints(Color::themeTextSecondary(), Color::themeTextSecondary());

    QFont font = m_percentage->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    m_percentage->setFont(font);
    // A fixed width keeps the buttons beside the label from moving as the number of digits
    // changes.
    m_percentage->setFixedWidth(38);
    m_percentage->setAlignment(Qt::AlignCenter);
    m_percentage->setTextFormat(Qt::PlainText);
    m_percentage->setForegroundRole(QPalette::WindowText);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    row->addWidget(m_hand);
    row->addWidget(new BarDivider(20, Color::themeBorder(), this));
    row->addWidget(m_zoomOut);
    row->addWidget(m_percentage);
    row->addWidget(m_zoomIn);
    row->addWidget(new BarDivider(20, Color::themeBorder(), this));
    row->addWidget(m_undo);
    row->addWidget(m_redo);

    connect(m_hand, &IconButton::clicked, this, [this] { m_appState.setActiveTool(ToolType::hand); });
    // Each connection keeps its own copy of the function, so `actions` may go once the constructor
    // returns; an empty function would throw when its button is clicked.
    connect(m_zoomOut, &IconButton::clicked, this, actions.zoomOut);
    connect(m_zoomIn, &IconButton::clicked, this, actions.zoomIn);
    connect(m_undo, &IconButton::clicked, this, actions.undo);
    connect(m_redo, &IconButton::clicked, this, actions.redo);

    const auto refreshHand = [this] {
        const bool active = m_appState.activeTool() == ToolType::hand;
        m_hand->setTints(active ? Color::themeAccentDark() : Color::themeTextSecondary(), Color::themeAccentDark());
    };
    const auto refreshZoom = [this] { m_percentage->setText(percentageText(m_appState)); };
    // Either flag's signal refreshes both buttons.
    const auto refreshUndo = [this] {
        m_undo->setEnabled(m_appState.canUndo());
        m_redo->setEnabled(m_appState.canRedo());
    };
    connect(&m_appState, &AppState::activeToolChanged, this, refreshHand);
    connect(&m_appState, &AppState::zoomChanged, this, refreshZoom);
    connect(&m_appState, &AppState::canUndoChanged, this, refreshUndo);
    connect(&m_appState, &AppState::canRedoChanged, this, refreshUndo);
    // The signals report later changes only, so the first look has to be set here.
    refreshHand();
    refreshZoom();
    refreshUndo();
}

QString BottomBar::percentageText(const AppState& appState)
{
    // Only %1 is a place marker; the last % stays as text, so 75 shows as "75%".
    return QStringLiteral("%1%").arg(appState.zoomPercentage());
}

} // namespace korvel
