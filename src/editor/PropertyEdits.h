#pragma once

#include "document/ElementEnums.h"

#include <QString>

namespace korvel {

class AppState;
class History;
class Scene;

// The edits of the properties panel, on one window's model objects. A style
// edit sets the editor's default for new elements, then gives the value to
// every selected element (locked, deleted and of any kind alike; `version`
// stays) in one batch of the scene, and records one undo step when an
// element was there to take it. The stacking moves change only the order,
// which the history does not record, so they mark the drawing unsaved
// instead when something moved.
class PropertyEdits {
public:
    enum class LayerMove {
        toFront,
        forward,
        backward,
        toBack,
    };

    PropertyEdits(AppState& appState, Scene& scene, History& history);

    void setStrokeColor(const QString& color);
    void setBackgroundColor(const QString& color);
    void setStrokeWidth(double width);
    void setStrokeStyle(StrokeStyle style);
    // `percent` is clamped to 0 to 100; elements take it divided by 100. Only
    // a change of the default reaches the elements, and a value that is not
    // a number changes nothing.
    void setOpacity(double percent);

    // The scene's move of one id, applied to each selected id in the order
    // the selection yields them, as one change of the scene.
    void moveSelected(LayerMove move);

private:
    // Applies `change` to every selected element, then records the step.
    template <typename Change>
    void updateSelectedElements(Change change);

    AppState& m_appState;
    Scene& m_scene;
    History& m_history;
};

} // namespace korvel
