#pragma once

#include "ui/FloatingCard.h"

#include <functional>

namespace korvel {

class AppState;
class IconButton;
class MinimapView;
class Scene;

// The card at the bottom right of the canvas: the minimap over a row of
// zoom out, zoom in and fit.
class MinimapPanel : public FloatingCard {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> zoomIn;
        std::function<void()> zoomOut;
        std::function<void()> fit;
    };

    MinimapPanel(Scene& scene, AppState& appState, Actions actions, QWidget* parent = nullptr);

    MinimapView* minimap() const { return m_minimap; }
    IconButton* zoomOutButton() const { return m_zoomOut; }
    IconButton* zoomInButton() const { return m_zoomIn; }
    IconButton* fitButton() const { return m_fit; }

protected:
    QRegion paintedByChildren() const override;

private:
    MinimapView* m_minimap;
    IconButton* m_zoomOut;
    IconButton* m_zoomIn;
    IconButton* m_fit;
};

} // namespace korvel
