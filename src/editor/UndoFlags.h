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

} // namespace korvel
