#pragma once

#include "FakeClock.h"
#include "ScriptedFileDialogs.h"
#include "TempSettings.h"

#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "ui/CanvasScreen.h"

#include <QApplication>
#include <QTest>

namespace korvel::test {

// One window's model objects under a shown, active canvas screen, with
// scripted file panels and a clock that moves only by hand.
struct CanvasScreenWindow {
    explicit CanvasScreenWindow(QSize size = {1100, 700})
    {
        appState.setGridEnabled(false);
        screen.resize(size);
        screen.show();
        QApplication::setActiveWindow(&screen);
        (void)QTest::qWaitForWindowActive(&screen);
        history.capture(scene, appState);
    }

    // A left click delivered to the window, which hands it to whatever
    // widget lies under `at`, as a real pointer would.
    void windowMouse(QEvent::Type type, QPoint at)
    {
        QWindow* window = screen.windowHandle();
        switch (type) {
        case QEvent::MouseButtonPress: QTest::mousePress(window, Qt::LeftButton, {}, at); break;
        case QEvent::MouseMove: QTest::mouseMove(window, at); break;
        default: QTest::mouseRelease(window, Qt::LeftButton, {}, at); break;
        }
    }

    TempSettings settings;
    FakeClock clock{0.0};
    ScriptedFileDialogs dialogs;
    Scene scene;
    AppState appState{settings.preferences()};
    History history{clock};
    CanvasScreen screen{scene, appState, history, dialogs};
};

} // namespace korvel::test
