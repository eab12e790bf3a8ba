#pragma once

#include "platform/BandScheduler.h"
#include "ui/BoxRaster.h"
#include "ui/CachedPicture.h"
#include "ui/MinimapCompositor.h"
#include "ui/MinimapGeometry.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korvel {

class AppState;
class Scene;

// An overview of the drawing: each element that is not deleted as a tinted
// box and the part of the world a nominal view shows as an outline. A click
// moves the view so that the clicked world point comes to its centre.
//
// The boxes are painted into a kept picture when the scene changes; a pan or
// zoom only moves and scales that picture, so the cost of a view change does
// not grow with the drawing. An edit in place colours again only the pixels
// of the boxes it moved; a pan that keeps the bounds repaints only the
// view's outline, and one that moves them the boxes' places as well. The
// minimap is painted again at every pan step, so the margin keeps its
// pixels, and what a step repaints is composed when the window's repaint
// starts, by the thread that paints the canvas while it waits for its band
// threads.
class MinimapView : public QWidget {
    Q_OBJECT
public:
    MinimapView(Scene& scene, AppState& appState, QWidget* parent = nullptr);

    // The world rectangle mapped onto the minimap and its scale, for the
    // current scene, zoom and scroll; nothing for an empty scene.
    std::optional<QRectF> bounds() const;
    std::optional<double> scale() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What the pixels are made of for the current scene, view and look,
    // with where the bounds, the boxes and the outline lie (logical pixels).
    struct Composition {
        MinimapCompositor::Layers layers;
        std::optional<MinimapCompositor::Boxes> boxes;
        std::optional<MinimapCompositor::Outline> outline;
        std::optional<QRectF> bounds;
        QRectF boxesPlace;
        std::optional<QRectF> view;
    };
    // Pixels of m_frame being composed, set aside for idle threads, for
    // the paint to come.
    struct Ahead {
        Composition composition;
        // Device pixels.
        QRegion area;
        std::unique_ptr<BandScheduler::Aside> bands;
    };

    // Rasterises the boxes again when the kept ones no longer serve.
    Composition composition();
    // Starts composing what the pan steps since the last paint repaint, so
    // that the paint finds the pixels ready once the canvas under the bars
    // is painted.
    void composeAhead();
    // Waits for the pixels being composed ahead and forgets them.
    void settle();
    // The minimap's own picture, of its size in device pixels.
    QImage& frame();
    void sceneChanged();
    // A pan or zoom repaints the view's outline and, when it moves the
    // bounds, the boxes' places.
    void viewChanged();
    // Whether the kept picture serves the bounds at `scale`.
    bool keepsBoxes(double scale) const;
    void elementsEdited(const QList<qsizetype>& indices);
    // Rasterises the boxes for the current bounds and scale.
    void paintBoxes(const QRectF& bounds, double scale);
    // A stored box in the device pixels of the kept coverage.
    QRectF rasterBox(const QRectF& stored) const;
    // Where the kept picture lies in the minimap for the bounds and scale.
    QRectF boxesPlace(const QRectF& bounds, double scale) const;
    // The pixels the view's outline at `view` touches.
    static QRegion outline(const QRectF& view);

    Scene& m_scene;
    AppState& m_appState;
    QList<QRectF> m_storedBoxes;
    // Where each scene element's box is in m_storedBoxes; -1 for a deleted one.
    std::vector<qsizetype> m_boxIndex;
    std::optional<MinimapGeometry::Extent> m_extent;
    // The elements edited in place by the change being announced.
    std::optional<QList<qsizetype>> m_edited;
    bool m_boxesStale = true;
    std::optional<BoxRaster> m_raster;
    // The boxes' opacity, coloured where it is laid.
    QImage m_boxes;
    // The bounds the coverage was laid out for, the device pixel ratio, and
    // the top-left corner of the covered area in the minimap.
    QRectF m_boxesBounds;
    qreal m_boxesRatio = 1;
    QPointF m_boxesArea;
    // The world point at the picture's top-left corner and its scale.
    QPointF m_boxesOrigin;
    double m_boxesScale = 0;
    // The layers of the look: the rounded background on the card's colour,
    // the content cut to its shape, the border over both; and the pixels
    // they make.
    CachedPicture<std::pair<QColor, QColor>, QImage> m_background;
    CachedPicture<QColor, QImage> m_border;
    CachedPicture<bool, QImage> m_shape;
    QImage m_frame;
    // What the last paint showed: the bounds, where the boxes lay and the
    // outline's pixels.
    std::optional<QRectF> m_boundsShown;
    QRectF m_boxesShown;
    QRegion m_outlineShown;
    // The view as the last change of it left it.
    // (zoom, scroll x, scroll y), compared exactly.
    std::array<double, 3> m_viewTold{};
    bool m_pressed = false;
    // What the pan steps since the last paint asked to repaint.
    QRegion m_panned;
    // Last, so that it goes first and nothing it reads goes before it.
    std::optional<Ahead> m_ahead;
};

} // namespace korvel
