#include "ui/ContentView.h"

#include "account/AISettings.h"
#include "account/AccountSession.h"
#include "account/AuthManager.h"
#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "services/AIFeatures.h"
#include "services/AIGenerationController.h"
#include "services/UpdatesService.h"
#include "ui/AIPromptSheet.h"
#include "ui/KeyWindow.h"
#include "ui/QtFileDialogs.h"

namespace korvel {

ContentView::ContentView(const Preferences& preferences, AccountSession& account, QWidget* parent)
    : ContentView(new AppState(preferences, account), preferences, parent)
{
}

ContentView::ContentView(const Preferences& preferences, QWidget* parent)
    : ContentView(new AppState(preferences), preferences, parent)
{
}

ContentView::ContentView(AppState* appState, const Preferences& preferences, QWidget* parent)
    : QMainWindow(parent)
    // Created in this order: the editor state first, then the drawing and its history.
    , m_appState(appState)
    , m_scene(new Scene(this))
    , m_history(new History(this))
    , m_fileDialogs(new QtFileDialogs(this))
    // The news always comes from the built-in backend, never the override.
    , m_updates(new UpdatesService(m_appState->auth().session().network(), preferences, AISettings::defaultBaseURL(),
                                   this))
    , m_aiFeatures(std::make_unique<AIFeatures>(m_appState->auth().session().network()))
    , m_aiGeneration(new AIGenerationController(*m_appState, *m_scene, *m_history, *m_aiFeatures,
                                                keyWindowContentSize, this))
{
    m_appState->setParent(this);
    connect(m_appState, &AppState::showAIPromptChanged, this, &ContentView::presentAIPrompt);
    setWindowTitle(QStringLiteral("Korvel"));
    m_canvas = new CanvasView(*m_scene, *m_appState, *m_history, this);
    m_canvas->setFileDialogs(m_fileDialogs);
    setCentralWidget(m_canvas);
    // The tool keys work from the start, before the first click.
    m_canvas->setFocus(Qt::OtherFocusReason);
}

ContentView::~ContentView()
{
    // The generations go before the client they run on.
    delete m_aiGeneration;
}

AIPromptSheet* ContentView::aiPromptSheet() const
{
    return m_aiPromptSheet;
}

void ContentView::presentAIPrompt()
{
    if (!m_appState->showAIPrompt()) {
        if (m_aiPromptSheet)
            m_aiPromptSheet->close();
        return;
    }
    if (m_aiPromptSheet)
        return;
    // Built afresh for each presentation: empty prompt, no messages.
    m_aiPromptSheet = new AIPromptSheet(*m_appState, *m_aiGeneration, this);
    m_aiPromptSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_aiPromptSheet, &QDialog::finished, this, [this] { m_appState->setShowAIPrompt(false); });
    m_aiPromptSheet->open();
}

void ContentView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The stored sign-in comes back once, when the window is first shown;
    // the window does not wait for it.
    if (!std::exchange(m_shownOnce, true)) {
        m_appState->auth().restore();
        m_updates->refresh();
    }
}

} // namespace korvel
