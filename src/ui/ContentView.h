#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

namespace korvel {

class AccountSession;
class AIFeatures;
class AIGenerationController;
class AIPromptSheet;
class AppState;
class CanvasView;
class FileDialogs;
class History;
class Preferences;
class Scene;
class UpdatesService;

// The root of one window. It owns the window's model objects for the life of
// the window; the menus reach them through FocusedValues.
class ContentView : public QMainWindow {
    Q_OBJECT
public:
    // `account` is the application's shared ground: its network access serves
    // every client of the window.
    ContentView(const Preferences& preferences, AccountSession& account, QWidget* parent = nullptr);
    // A window of its own, without the application (tests of the window).
    explicit ContentView(const Preferences& preferences, QWidget* parent = nullptr);
    ~ContentView() override;

    AppState& appState() const { return *m_appState; }
    Scene& scene() const { return *m_scene; }
    History& history() const { return *m_history; }
    // The window's open and save panels.
    FileDialogs& fileDialogs() const { return *m_fileDialogs; }
    CanvasView& canvas() const { return *m_canvas; }
    // The window's product news, fetched once when the window is first shown.
    UpdatesService& updates() const { return *m_updates; }
    AIGenerationController& aiGeneration() const { return *m_aiGeneration; }
    // The prompt sheet while AppState::showAIPrompt is set.
    AIPromptSheet* aiPromptSheet() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ContentView(AppState* appState, const Preferences& preferences, QWidget* parent);
    // Opens or closes the prompt sheet as AppState::showAIPrompt says.
    void presentAIPrompt();

    AppState* m_appState;
    Scene* m_scene;
    History* m_history;
    FileDialogs* m_fileDialogs;
    CanvasView* m_canvas;
    UpdatesService* m_updates;
    std::unique_ptr<AIFeatures> m_aiFeatures;
    AIGenerationController* m_aiGeneration;
    QPointer<AIPromptSheet> m_aiPromptSheet;
    bool m_shownOnce = false;
};

} // namespace korvel
