#pragma once

#include "editor/AppState.h"
#include "editor/History.h"

namespace korvel {

// Copies whether the history can undo and redo into the editor state, which
// the controls enable themselves by. Every change of the history ends with it.
inline void refreshUndoFlags(const History& history, AppState& appState)
{
    appState.setCanUndo(history.canUndo());
    appState.setCanRedo(history.canRedo());
}

// Records the change just made as an undo step and refreshes the flags.
inline void captureAndRefresh(History& history, Scene& scene, AppState& appState)
{
    history.capture(scene, appState);
    refreshUndoFlags(history, appState);
}

} // namespace korvel
