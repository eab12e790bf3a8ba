#pragma once

#include <QWidget>
#include <array>

namespace korvel {

class AppState;
class BottomBar;
class CanvasView;
class FileDialogs;
class FloatingCard;
class History;
class MinimapPanel;
class Scene;
class TitleBar;
class Toolbar;

// The canvas with its floating bars: the title bar and the toolbar at the
// top, the bottom bar at the bottom left and the minimap panel at the bottom
// right. Each bar is a child of its own placed over the canvas, so the
// pointer reaches the canvas everywhere outside them; the canvas paints the
// cards' shadows and their antialiased corners.
class CanvasScreen : public QWidget {
    Q_OBJECT
public:
    CanvasScreen(Scene& scene, AppState& appState, History& history, FileDialogs& dialogs,
                 QWidget* parent = nullptr);

    CanvasView* canvas() const { return m_canvas; }
    TitleBar* titleBar() const { return m_titleBar; }
    Toolbar* toolbar() const { return m_toolbar; }
    BottomBar* bottomBar() const { return m_bottomBar; }
    MinimapPanel* minimapPanel() const { return m_minimapPanel; }

    // The zoom steps of the bottom bar and the minimap: 0.1 at a time within
    // 0.1 and 5; the scroll offset stays.
    void zoomIn();
    void zoomOut();
    // Undo or redo one step of the window's history and refresh the flags.
    void undo();
    void redo();
    void fit();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBars();
    // Hands the canvas the shadows and rims of the cards shown now.
    void castShadows();
    // The bars on cards, bottom to top.
    std::array<FloatingCard*, 3> cards() const;
    // Whether `at` lies in a shown card's rectangle outside its mask: on its
    // antialiased corners, which the canvas beneath paints.
    bool onCardCorner(QPoint at) const;
    // An in-place text edit ends before the history replaces the elements
    // it is bound to.
    void endTextEditing();

    Scene& m_scene;
    AppState& m_appState;
    History& m_history;
    CanvasView* m_canvas;
    TitleBar* m_titleBar;
    Toolbar* m_toolbar;
    BottomBar* m_bottomBar;
    MinimapPanel* m_minimapPanel;
};

} // namespace korvel
