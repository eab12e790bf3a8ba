#pragma once

#include <QPointer>

class QWidget;

namespace korvel {

class AppState;
class ContentView;
class History;
class Scene;

// The model objects of the window the user works in, for the menu commands.
// Each is null when no window is active; a command whose objects are missing
// does nothing.
struct FocusedValues {
    QPointer<AppState> appState;
    QPointer<Scene> drawingScene;
    QPointer<History> history;

    // The objects of the active window. A dialog or popup counts as its
    // window's, so commands started from it still target that window.
    static FocusedValues current();
    // The objects of the window that holds `widget`.
    static FocusedValues of(QWidget* widget);
    static ContentView* windowOf(QWidget* widget);
};

} // namespace korvel
