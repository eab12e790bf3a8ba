#pragma once

#include "document/KorvelElement.h"
#include "tools/DrawingTool.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace korvel {

// The select tool: clicks and rubber bands choose elements; the selection is
// moved by dragging an element, resized by eight handles around it and turned
// by a handle above it. It also owns the hit tests of the canvas.
class SelectionTool : public DrawingTool {
public:
    enum class HandlePosition { topLeft, topCenter, topRight, middleRight, bottomRight, bottomCenter, bottomLeft, middleLeft };
    // Nothing for integers outside 0 ... 7.
    static std::optional<HandlePosition> handlePositionFromRawValue(int raw);
    // The eight handles in raw-value order, the order in which they are hit.
    static const QList<HandlePosition>& allHandlePositions();

    struct OriginalBox {
        QString id;
        double x = 0;
        double y = 0;
        double w = 0;
        double h = 0;
    };
    struct OriginalAngle {
        QString id;
        double angle = 0;
    };

    struct Dragging {
        QStringList ids;
        // The pointer position already applied.
        QPointF startPoint;
    };
    struct Resizing {
        HandlePosition handle = HandlePosition::topLeft;
        QPointF startPoint;
        QList<OriginalBox> originals;
        QRectF originalRect;
    };
    struct RubberBand {
        QPointF origin;
    };
    struct Rotating {
        QPointF center;
        double startAngle = 0;
        QList<OriginalAngle> originalAngles;
    };
    struct None {};
    using Mode = std::variant<Dragging, Resizing, RubberBand, Rotating, None>;

    static constexpr double handleSize = 10;
    // The handles sit on the selection bounds grown by this margin.
    static constexpr double handleMargin = 4;
    // Distance of the rotation handle above the grown bounds.
    static constexpr double rotationHandleOffset = 20;
    // Hit radius of the rotation handle.
    static constexpr double rotationHandleRadius = 10;
    // How close a point must come to a line or stroke to hit it.
    static constexpr double strokeTolerance = 10;

    SelectionTool() = default;

    void mouseDown(QPointF at, Scene& scene, AppState& appState) override;
    void mouseDragged(QPointF to, Scene& scene, AppState& appState) override;
    void mouseUp(QPointF at, Scene& scene, AppState& appState) override;

    const Mode& mode() const { return m_mode; }

    // Overlay geometry, shared with the canvas.
    // The box from the smallest x, y to the largest x + width, y + height of
    // the non-deleted elements with these ids (locked ones count); the zero
    // rectangle when there are none.
    static QRectF selectionBounds(const QSet<QString>& ids, const Scene& scene);
    // The selection bounds grown by the handle margin on every side.
    static QRectF handleRect(const QRectF& bounds);
    static QPointF handlePoint(HandlePosition handle, const QRectF& handleRect);
    // Nothing for an empty selection or bounds without extent.
    static std::optional<QPointF> rotationHandlePosition(const QSet<QString>& ids, const Scene& scene);

    bool hitTestRotationHandle(QPointF point, const Scene& scene, const AppState& appState) const;
    std::optional<HandlePosition> hitTestHandle(QPointF point, const Scene& scene, const AppState& appState) const;

    // Whether `point` hits `element`: the outline of a rotated box, diamond
    // or ellipse, or within the stroke tolerance of a line or stroke.
    static bool hitTest(QPointF point, const KorvelElement& element);
    static bool hitTestLinear(QPointF point, const KorvelElement& element);
    static bool hitTestFreeDraw(QPointF point, const KorvelElement& element);
    // Index of the topmost element hit that is neither deleted nor locked; -1
    // when none is.
    static qsizetype hitTestScene(QPointF point, const Scene& scene);

    // Scales the boxes recorded at the press into the rectangle that the
    // handle, pulled to `currentPoint`, makes of `originalRect`.
    void resizeElements(HandlePosition handle, QPointF currentPoint, const QRectF& originalRect,
        const QList<OriginalBox>& originals, Scene& scene, const AppState& appState);

private:
    void pressOnElement(qsizetype index, QPointF at, Scene& scene, AppState& appState);
    void moveBy(QPointF delta, Scene& scene);
    void selectInBand(const QRectF& band, const Scene& scene, AppState& appState) const;
    void rotateTo(QPointF pointer, const Rotating& rotating, Scene& scene) const;

    Mode m_mode = None{};
    // The elements a move or resize changes, and the lines bound to them,
    // found at the press: each step then touches only them.
    QSet<QString> m_affectedIds;
    QList<qsizetype> m_boundLines;
};

} // namespace korvel
