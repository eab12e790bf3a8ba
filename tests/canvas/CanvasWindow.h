#pragma once

#include "FakeClock.h"
#include "TempSettings.h"

#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"

#include <QApplication>
#include <QMouseEvent>

namespace korvel::test {

// One window's model objects with a shown canvas over them, and the pointer
// as a user moves it. The clock moves only by hand, so each gesture makes
// its own undo entry when the test moves it on in between.
struct CanvasWindow {
    // The drawing is there before the history's baseline, so it cannot be
    // undone.
    explicit CanvasWindow(const QList<KorvelElement>& drawing = {}, QSize size = {800, 600})
    {
        appState.setGridEnabled(false);
        scene.setElements(drawing);
        view.resize(size);
        view.show();
        history.capture(scene, appState);
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(&view, &event);
    }
    void press(QPointF at, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    }
    void drag(QPointF to, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
    }
    void release(QPointF at, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
    }
    void hover(QPointF at) { mouse(QEvent::MouseMove, at, Qt::NoButton); }
    // A press, drags through the midpoint to `to`, and the release, a second
    // after the last gesture.
    void gesture(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {})
    {
        clock.advance(1);
        press(from, modifiers);
        drag((from + to) / 2, modifiers);
        drag(to, modifiers);
        release(to, modifiers);
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers = {})
    {
        clock.advance(1);
        press(at, modifiers);
        release(at, modifiers);
    }
    void doubleClick(QPointF at)
    {
        click(at);
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        release(at);
    }

    qsizetype undoCount() const { return history.undoStack().size(); }

    TempSettings settings;
    FakeClock clock{0.0};
    Scene scene;
    AppState appState{settings.preferences()};
    History history{clock};
    CanvasView view{scene, appState, history};
};

} // namespace korvel::test
