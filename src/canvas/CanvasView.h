#pragma once

#include "canvas/ElementLayer.h"
#include "canvas/ViewTransform.h"
#include "editor/FileDialogs.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace korvel {

class AppState;
class PaintedPixels;
class History;
class InPlaceTextEditor;
class Scene;
class ToolManager;

// The drawing surface of a window: paints the scene under the pan and zoom
// of AppState, shows the selection with its handles, and turns the pointer,
// wheel, pinch and key input of the canvas into edits. Every gesture that
// changes the drawing ends with one undo step.
class CanvasView : public QWidget {
    Q_OBJECT
public:
    CanvasView(Scene& scene, AppState& appState, History& history, QWidget* parent = nullptr);
    ~CanvasView() override;

    Scene& scene() const { return m_scene; }
    AppState& appState() const { return m_appState; }
    History& history() const { return m_history; }
    ToolManager& toolManager() const { return *m_toolManager; }

    // Where the image tool asks for a picture; without dialogs the image
    // tool inserts nothing and returns to the select tool.
    void setFileDialogs(FileDialogs* dialogs) { m_fileDialogs = dialogs; }

    ViewTransform transform() const;
    QPointF screenToWorld(QPointF view) const;
    QPointF worldToScreen(QPointF world) const;

    // Zooms by `factor` about the view point `around`, which keeps showing
    // the same world point; the zoom stays between 0.1 and 5.
    void zoom(double factor, QPointF around);
    // Shows every element that is not deleted, centred, with a margin of 60
    // on each side; an empty drawing gets zoom 1 and no scroll.
    void fitToView();

    // Opens the in-place editor over a text element; the opener has set
    // AppState's editing flags. An element that is missing or has no text
    // opens nothing and the flags are cleared again.
    void startTextEditing(const QString& elementId);
    // Commits the in-place edit: the trimmed text is written into the
    // element and sizes it, an empty text removes it; then the select tool,
    // one undo step and the keyboard back on the canvas.
    void finishTextEditing();
    // The in-place editor while a text is edited, else nullptr.
    InPlaceTextEditor* textView() const;

    // Asks for a picture and places it centred on `world`, at most 400
    // points on its longer side; the select tool is active afterwards.
    void insertImage(QPointF world);

    // A soft shadow of something floating over the canvas, the
    // antialiased rim of it, or the items of a bar with nothing behind
    // them, painted by the canvas over its own frame: it stays where it is
    // while the drawing pans under it, and costs no widget of its own at
    // each pan step.
    struct Shadow {
        // Where the picture's top left lies in the view.
        QPoint at;
        QImage picture;
        // The view pixels the picture colours that nothing opaque above
        // the canvas hides; only those are painted.
        QRegion area;
        // Laid in the window's pixels only: in any other paint (a grab) the
        // widget it belongs to paints it itself.
        bool windowOnly = false;
    };
    // Replaces the shadows; they are painted in this order.
    void setShadows(QList<Shadow> shadows);
    const QList<Shadow>& shadows() const { return m_shadows; }

    // Whether a press is being followed to its release.
    bool isDragging() const { return m_gesture != Gesture::none; }
    // The pixels kept between redraws.
    const ElementLayer& elementLayer() const { return m_layer; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // What a press started; decided at the press and kept to the release,
    // whatever the modifier keys do meanwhile.
    enum class Gesture { none, pan, erase, tool };

    void press(QMouseEvent* event, int clickCount);
    void endGesture(QPointF world);
    bool handleKey(QKeyEvent* event);
    void cancelTextEditing();
    void refreshCursor();
    void pointerMoved(QPointF view);
    // A zoom step of a wheel or pinch gesture: the picture is shown scaled
    // until the gesture pauses.
    void zoomGesture(double factor, QPointF around);
    void fitRequested();
    // Moves the scroll by `distance` view pixels and shows it.
    void panBy(QPointF distance);
    // Shows the pan from `before` to now: a step of whole pixels moves the
    // pixels on screen and paints only the strips it uncovers, any other
    // step paints everything.
    void showPan(const ViewTransform& before);
    // Whether the next paint can move the pixels it kept itself: straight in
    // the window's image, at a whole ratio, with no widget inside the canvas.
    bool movesInPaint() const;
    // Asks for a paint of `area` (view pixels), or of everything: the
    // pixels there no longer show what the view shows, so a pan must not
    // move them.
    void invalidate(const QRegion& area);
    void invalidate();
    // Watches the widgets that may lie over the canvas: one shown, hidden,
    // moved, resized, restacked, added or removed may have painted over
    // the kept pixels or will uncover pixels Qt has yet to paint.
    void watchCovers();
    // The view pixels where something else than the canvas's own picture
    // shows now: widgets over it, the shadows and `overlaid`, what the
    // overlay and the rubber band draw.
    QRegion overdrawnArea(const QRegion& overlaid) const;
    // Brings the layer up to date with a change of the drawing at once and
    // asks for a paint of only what it drew again, so that the bars over the
    // canvas are painted again only where they lie over the change.
    void showDrawingChange();
    ElementLayer::Setting layerSetting() const;
    void paintScaledLayer(QPainter& painter);
    // The view pixels the selection overlay covers now.
    QRect overlayRect() const;
    // The rectangle being spanned by the select tool (world), if any.
    std::optional<QRectF> rubberBand() const;
    // The view pixels the rubber band covers now.
    QRect rubberBandRect() const;
    // The view pixels that cover the layer's device pixels `device`.
    QRegion viewRegion(const QRegion& device) const;
    // Lays `shadows` over what `region` painted, in view pixels, straight
    // into `pixels` when there are such.
    void paintShadows(QPainter& painter, const QList<Shadow>& shadows, const QRegion& region,
                      std::optional<PaintedPixels>& pixels) const;

    Scene& m_scene;
    AppState& m_appState;
    History& m_history;
    ToolManager* m_toolManager;
    QPointer<FileDialogs> m_fileDialogs;

    QPointF m_dragStart;
    Gesture m_gesture = Gesture::none;
    // The pointer of the last drag that reached a tool, in world units.
    QPointF m_lastToolPoint;
    QPointer<InPlaceTextEditor> m_textView;
    qint64 m_lastFitRequest = 0;
    bool m_fitPending = false;
    // Set from the press that asks for a picture until its panel has closed,
    // so that further clicks meanwhile ask for no second panel.
    bool m_choosingImage = false;

    ElementLayer m_layer{m_scene};
    // Where the overlay and the rubber band were last painted.
    QRect m_overlayShown;
    QRect m_bandShown;
    QList<Shadow> m_shadows;
    // The view pixels the shadows colour.
    QRegion m_shadowArea;
    // The change being announced edits elements in place.
    bool m_editNoticed = false;
    // Set while the canvas moves the scroll itself: it shows the move.
    bool m_panning = false;
    // How far the pans since the last paint moved the view, in view pixels:
    // the next paint moves the kept pixels by that much before it paints.
    QPoint m_unpaintedMove;
    // The view pixels of the window's image, as the last paint left it,
    // that hold the canvas's own picture and still show the view as it was
    // then: nothing drew over them and no change of the drawing, the
    // overlay or the shadows touched them since.
    QRegion m_keptPixels;
    bool m_zoomPreview = false;
    QTimer m_zoomSettle;
};

} // namespace korvel
