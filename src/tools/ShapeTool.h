#pragma once

#include "document/ElementEnums.h"
#include "tools/DrawingTool.h"

#include <QPointF>
#include <QString>
#include <optional>

namespace korvel {

// Draws a rectangle, diamond or ellipse between the press point and the
// pointer. A shape left under the minimum size on both sides is discarded.
class ShapeTool : public DrawingTool {
public:
    // Shapes narrower and lower than this on release are removed again.
    static constexpr double minimumSide = 10;

    explicit ShapeTool(ElementType elementType);

    void mouseDown(QPointF at, Scene& scene, AppState& appState) override;
    void mouseDragged(QPointF to, Scene& scene, AppState& appState) override;
    void mouseUp(QPointF at, Scene& scene, AppState& appState) override;

    ElementType elementType() const { return m_elementType; }
    QPointF startPoint() const { return m_startPoint; }
    const std::optional<QString>& elementId() const { return m_elementId; }

private:
    const ElementType m_elementType;
    QPointF m_startPoint;
    std::optional<QString> m_elementId;
};

} // namespace korvel
