#include "ui/ContentView.h"

#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "ui/PropertiesPanel.h"
#include "ui/QtFileDialogs.h"

#include <QHBoxLayout>

namespace korvel {

namespace {

constexpr int kPanelPadding = 8;

} // namespace

ContentView::ContentView(const Preferences& preferences, QWidget* parent)
    : QMainWindow(parent)
    // Created in this order: the editor state first, then the drawing and its history.
    , m_appState(new AppState(preferences, this))
    , m_scene(new Scene(this))
    , m_history(new History(this))
    , m_fileDialogs(new QtFileDialogs(this))
{
    setWindowTitle(QStringLiteral("Korvel"));
    m_canvas = new CanvasView(*m_scene, *m_appState, *m_history, this);
    m_canvas->setFileDialogs(m_fileDialogs);

    // The canvas, and at its right the properties panel with 8 around it
    // while the editor state asks for it.
    auto* body = new QWidget(this);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(m_canvas, 1);
    auto* panelSlot = new QWidget(body);
    auto* slotLayout = new QHBoxLayout(panelSlot);
    slotLayout->setContentsMargins(kPanelPadding, kPanelPadding, kPanelPadding, kPanelPadding);
    m_propertiesPanel = new PropertiesPanel(*m_appState, *m_scene, *m_history, panelSlot);
    slotLayout->addWidget(m_propertiesPanel);
    columns->addWidget(panelSlot);
    panelSlot->setVisible(m_appState->showPropertiesPanel());
    connect(m_appState, &AppState::showPropertiesPanelChanged, panelSlot,
        [this, panelSlot] { panelSlot->setVisible(m_appState->showPropertiesPanel()); });
    setCentralWidget(body);
    // The tool keys work from the start, before the first click.
    m_canvas->setFocus(Qt::OtherFocusReason);
}

ContentView::~ContentView() = default;

} // namespace korvel
