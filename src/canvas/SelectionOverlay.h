#pragma once

#include <QPainter>
#include <QRectF>
#include <optional>

namespace korvel {

class AppState;
class Scene;

// What the canvas draws above the elements for the select tool. The painter
// draws in world coordinates; line widths and handle sizes are divided by
// the zoom so that they keep their size on screen.
class SelectionOverlay {
public:
    // The dashed box around the selected elements, its eight handles and the
    // rotation knob above it; nothing when no selected element is left.
    static void draw(QPainter& painter, const Scene& scene, const AppState& appState);
    // The world area draw() can paint, handles and knob included; nothing
    // when it paints nothing.
    static std::optional<QRectF> area(const Scene& scene, const AppState& appState);

    // The rectangle being spanned to select elements.
    static void drawRubberBand(QPainter& painter, const QRectF& band, double zoom);
};

} // namespace korvel
