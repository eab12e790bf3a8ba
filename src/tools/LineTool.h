#pragma once

#include "tools/DrawingTool.h"

#include <QPointF>
#include <QString>
#include <optional>

namespace korvel {

// Draws a straight line or arrow from the press to the pointer. Ends that
// start or finish on a shape are bound to it and snapped onto its outline.
class LineTool : public DrawingTool {
public:
    // Lines shorter than this on both axes on release are removed again.
    static constexpr double minimumSide = 10;
    // With Shift the direction snaps to multiples of this angle (15 degrees).
    static constexpr double snapAngle = 3.14159265358979323846 / 12;

    explicit LineTool(bool isArrow);

    void mouseDown(QPointF at, Scene& scene, AppState& appState) override;
    void mouseDragged(QPointF to, Scene& scene, AppState& appState) override;
    void mouseUp(QPointF at, Scene& scene, AppState& appState) override;

    bool isArrow() const { return m_isArrow; }
    const std::optional<QString>& elementId() const { return m_elementId; }
    const std::optional<QString>& startBindingId() const { return m_startBindingId; }

private:
    const bool m_isArrow;
    std::optional<QString> m_elementId;
    std::optional<QString> m_startBindingId;
};

} // namespace korvel
