#pragma once

#include "document/KorvelElement.h"

#include <QPointF>
#include <QString>
#include <optional>

namespace korvel {

class AppState;
class History;
class Scene;

// The changes the canvas makes to the drawing itself rather than through a
// drawing tool: erasing, locking, deleting the selection, committing typed
// text and placing a picture.
class CanvasEdits {
public:
    // Soft-deletes the topmost element under `world` that is neither deleted
    // nor locked and takes it out of the selection. Records nothing: an
    // eraser stroke is one undo step at its end.
    static void eraseAt(QPointF world, Scene& scene, AppState& appState);

    // With a selection, locks it and empties it; otherwise flips the lock of
    // the topmost element under `world` that is not deleted. Each change is
    // one undo step.
    static void lockAt(QPointF world, Scene& scene, AppState& appState, History& history);

    // Soft-deletes the selected elements that are not locked, empties the
    // selection and records one undo step, also when nothing was selected.
    static void deleteSelection(Scene& scene, AppState& appState, History& history);

    // The topmost text that the in-place editor can open, within 10 of its
    // box; locked texts count, rotation does not.
    static std::optional<KorvelElement> editableTextAt(QPointF world, const Scene& scene);

    // Writes the typed text into the text element `id` and sizes it to the
    // text, 4 more each way, and selects it alone; an empty text removes it.
    // A missing element is left alone.
    static void commitText(const QString& id, const QString& text, Scene& scene, AppState& appState);

    // Adds a picture element of the stored image `fileId`, centred on
    // `world`, selects it and records one undo step. False when the image
    // does not decode.
    static bool placeImage(const QString& fileId, QPointF world, Scene& scene, AppState& appState, History& history);
};

} // namespace korvel
