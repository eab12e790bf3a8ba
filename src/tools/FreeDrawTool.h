#pragma once

#include "document/ElementRecords.h"
#include "tools/DrawingTool.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

namespace korvel {

// Records a free-hand stroke. Points are kept relative to a box that stays
// tight around them; the release simplifies the stroke and selects it.
class FreeDrawTool : public DrawingTool {
public:
    static constexpr double minDistance = 2;
    // Tolerance of the simplification at the release.
    static constexpr double simplificationTolerance = 1.5;

    FreeDrawTool() = default;

    void mouseDown(QPointF at, Scene& scene, AppState& appState) override;
    void mouseDragged(QPointF to, Scene& scene, AppState& appState) override;
    void mouseUp(QPointF at, Scene& scene, AppState& appState) override;

    const std::optional<QString>& elementId() const { return m_elementId; }
    QPointF lastPoint() const { return m_lastPoint; }

    // Moves the stroke at `index` so that its points start at (0, 0) without
    // changing their world positions, and fits its size to them.
    static void updateBounds(qsizetype index, Scene& scene);
    // Ramer-Douglas-Peucker: keeps the first and last points and every point
    // that lies more than `tolerance` off the simplified path.
    static QList<ElementPoint> douglasPeucker(const QList<ElementPoint>& points, double tolerance);

private:
    std::optional<QString> m_elementId;
    QPointF m_lastPoint;
};

} // namespace korvel
