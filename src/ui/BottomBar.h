#pragma once

#include "ui/FloatingCard.h"

#include <functional>

class QLabel;

namespace korvel {

class AppState;
class IconButton;

// The bar at the bottom left of the canvas: the hand tool, zoom out, the
// zoom percentage, zoom in, undo and redo. Undo and redo are enabled by the
// editor state's flags, whoever sets them.
class BottomBar : public FloatingCard {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> zoomIn;
        std::function<void()> zoomOut;
        std::function<void()> undo;
        std::function<void()> redo;
    };

    BottomBar(AppState& appState, Actions actions, QWidget* parent = nullptr);

    // The zoom as the bar shows it: the whole percent, never rounded up.
    static QString percentageText(const AppState& appState);

    IconButton* handButton() const { return m_hand; }
    IconButton* zoomOutButton() const { return m_zoomOut; }
    IconButton* zoomInButton() const { return m_zoomIn; }
    IconButton* undoButton() const { return m_undo; }
    IconButton* redoButton() const { return m_redo; }
    QLabel* percentageLabel() const { return m_percentage; }

private:
    AppState& m_appState;
    IconButton* m_hand;
    IconButton* m_zoomOut;
    QLabel* m_percentage;
    IconButton* m_zoomIn;
    IconButton* m_undo;
    IconButton* m_redo;
};

} // namespace korvel
