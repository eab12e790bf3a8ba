#pragma once

#include "tools/DrawingTool.h"

#include <QObject>
#include <memory>

namespace korvel {

class AppState;

// Holds the tool that receives the current (or the last) gesture of a canvas.
class ToolManager : public QObject {
    Q_OBJECT
public:
    explicit ToolManager(QObject* parent = nullptr);
    ~ToolManager() override;

    // The tool of the gesture in progress, or nullptr.
    DrawingTool* currentTool() const { return m_currentTool.get(); }
    // Replaces the current tool; always notifies, even with nullptr again.
    void setCurrentTool(std::unique_ptr<DrawingTool> tool);

    // A fresh tool for the active tool of `appState`, also when that has not
    // changed; nullptr for the tools the canvas handles itself.
    void updateTool(const AppState& appState);

signals:
    void currentToolChanged();

private:
    std::unique_ptr<DrawingTool> m_currentTool;
};

} // namespace korvel
