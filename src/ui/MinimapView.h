#pragma once

#include "ui/MinimapGeometry.h"

#include <QImage>
#include <QWidget>

namespace korvel {

class AppState;
class Scene;

// An overview of the drawing: each element that is not deleted as a tinted
// box and the part of the world a nominal view shows as an outline. A click
// moves the view so that the clicked world point comes to its centre.
//
// The boxes are painted into a kept picture when the scene changes; a pan or
// zoom only moves and scales that picture, so the cost of a view change does
// not grow with the drawing.
class MinimapView : public QWidget {
    Q_OBJECT
public:
    MinimapView(Scene& scene, AppState& appState, QWidget* parent = nullptr);

    // The world rectangle mapped onto the minimap and its scale, for the
    // current scene, zoom and scroll; nothing for an empty scene.
    std::optional<QRectF> bounds() const;
    std::optional<double> scale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void sceneChanged();
    // Paints the boxes for the current bounds and scale into the kept picture.
    void paintBoxes(const QRectF& bounds, double scale);

    Scene& m_scene;
    AppState& m_appState;
    QList<QRectF> m_storedBoxes;
    std::optional<MinimapGeometry::Extent> m_extent;
    bool m_boxesStale = true;
    QImage m_boxes;
    // The world point at the picture's top-left corner and its scale.
    QPointF m_boxesOrigin;
    double m_boxesScale = 0;
    bool m_pressed = false;
};

} // namespace korvel
