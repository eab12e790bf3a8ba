#pragma once

#include "FakeClock.h"
#include "TempSettings.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"

#include <QBuffer>
#include <QImage>

namespace korvel::test {

// The model objects of one window, with a clock that moves only by hand.
struct EditorWindow {
    EditorWindow() { history.capture(scene, appState); }

    void capture() { appState.recordUndoStep(scene, history); }
    // As the bottom bar's buttons do: apply, then refresh the undo flags.
    void undo()
    {
        history.undo(scene, appState);
        refreshFlags();
    }
    void redo()
    {
        history.redo(scene, appState);
        refreshFlags();
    }
    void refreshFlags()
    {
        appState.setCanUndo(history.canUndo());
        appState.setCanRedo(history.canRedo());
    }

    TempSettings settings;
    // Small times keep the merge gaps exact.
    FakeClock clock{0.0};
    Scene scene;
    AppState appState{settings.preferences()};
    History history{clock};
};

inline QByteArray pngBytes(QColor color = Qt::red)
{
    QImage image(QSize(4, 3), QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline KorvelElement imageElement(const QString& id, const QString& fileId)
{
    KorvelElement e = KorvelElement::make(ElementType::image, 5, 5, 40, 30);
    e.id = id;
    e.fileId = fileId;
    return e;
}

} // namespace korvel::test
