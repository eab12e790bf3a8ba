#pragma once

#include "tools/DrawingTool.h"

#include <QPointF>
#include <QString>
#include <optional>

namespace korvel {

// Places a text element with placeholder text at the press and marks it as
// the element being edited; the canvas then opens its in-place editor.
class TextTool : public DrawingTool {
public:
    TextTool() = default;

    void mouseDown(QPointF at, Scene& scene, AppState& appState) override;
    void mouseDragged(QPointF to, Scene& scene, AppState& appState) override;
    void mouseUp(QPointF at, Scene& scene, AppState& appState) override;

    const std::optional<QString>& elementId() const { return m_elementId; }

private:
    std::optional<QString> m_elementId;
};

} // namespace korvel
