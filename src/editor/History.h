#pragma once

#include "document/Scene.h"
#include "editor/Delta.h"
#include "editor/Snapshot.h"

#include <QList>
#include <QObject>
#include <optional>

namespace korvel {

class AppState;
class Clock;

// A window's undo and redo. Nothing records commands: after a change, its
// author calls capture(), which compares the scene's elements and the
// selection with the previous capture's snapshot and pushes the difference as
// one entry. Captures less than 0.3 seconds apart merge into one entry. The
// history lives in memory only and is never cleared.
class History : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<Delta> undoStack READ undoStack NOTIFY undoStackChanged)
    Q_PROPERTY(QList<Delta> redoStack READ redoStack NOTIFY redoStackChanged)
public:
    explicit History(const Clock& clock, QObject* parent = nullptr);
    explicit History(QObject* parent = nullptr);

    // Oldest first; the last entry is the next one undone (redone).
    const QList<Delta>& undoStack() const { return m_undoStack; }
    const QList<Delta>& redoStack() const { return m_redoStack; }
    bool canUndo() const { return !m_undoStack.isEmpty(); }
    bool canRedo() const { return !m_redoStack.isEmpty(); }
    // Whether the first capture, which only takes the baseline, has run.
    bool hasBaseline() const { return m_lastSnapshot.has_value(); }

    // Records what changed since the last capture. The first capture only
    // takes the baseline. A recorded change marks the drawing as having
    // unsaved changes and empties the redo stack.
    void capture(Scene& scene, AppState& appState);
    // Apply the top entry of the respective stack; nothing happens when it is
    // empty. The scene's elements are written once, and the embedded images
    // that the restored elements name come back into the image store when it
    // had let them go.
    void undo(Scene& scene, AppState& appState);
    void redo(Scene& scene, AppState& appState);

    static std::optional<Delta> computeDelta(const Snapshot& from, const Snapshot& to);

    // Captures closer together than this, in seconds, merge.
    static constexpr double mergeInterval = 0.3;

signals:
    void undoStackChanged();
    void redoStackChanged();

private:
    // Takes the snapshot of now as the next capture's baseline.
    void keep(Snapshot snapshot, const Scene& scene);
    static Snapshot snapshotOf(const Scene& scene, const AppState& appState);

    const Clock& m_clock;
    QList<Delta> m_undoStack;
    QList<Delta> m_redoStack;
    std::optional<Snapshot> m_lastSnapshot;
    // The scene's moment of the last snapshot: what the scene edited in
    // place since is all that the next capture has to compare.
    Scene::EditMark m_lastMark;
    // When the last entry was recorded or merged, in seconds since 1970.
    std::optional<double> m_lastCaptureTime;
};

} // namespace korvel
