#pragma once

#include <QPointF>

namespace korvel {

class AppState;
class Scene;

// One pointer gesture: a press, any number of drags and a release, all in
// world coordinates. A fresh tool serves each gesture; the scene and the
// editor state are passed on every call and never kept between calls.
class DrawingTool {
public:
    virtual ~DrawingTool() = default;

    virtual void mouseDown(QPointF at, Scene& scene, AppState& appState) = 0;
    virtual void mouseDragged(QPointF to, Scene& scene, AppState& appState) = 0;
    virtual void mouseUp(QPointF at, Scene& scene, AppState& appState) = 0;

protected:
    DrawingTool() = default;
    DrawingTool(const DrawingTool&) = delete;
    DrawingTool& operator=(const DrawingTool&) = delete;
};

} // namespace korvel
