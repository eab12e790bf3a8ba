#pragma once

#include <QMainWindow>

namespace korvel {

class AppState;
class CanvasView;
class FileDialogs;
class History;
class Preferences;
class PropertiesPanel;
class Scene;

// The root of one window. It owns the window's model objects for the life of
// the window; the menus reach them through FocusedValues.
class ContentView : public QMainWindow {
    Q_OBJECT
public:
    explicit ContentView(const Preferences& preferences, QWidget* parent = nullptr);
    ~ContentView() override;

    AppState& appState() const { return *m_appState; }
    Scene& scene() const { return *m_scene; }
    History& history() const { return *m_history; }
    // The window's open and save panels.
    FileDialogs& fileDialogs() const { return *m_fileDialogs; }
    CanvasView& canvas() const { return *m_canvas; }
    PropertiesPanel& propertiesPanel() const { return *m_propertiesPanel; }

private:
    AppState* m_appState;
    Scene* m_scene;
    History* m_history;
    FileDialogs* m_fileDialogs;
    CanvasView* m_canvas;
    PropertiesPanel* m_propertiesPanel;
};

} // namespace korvel
