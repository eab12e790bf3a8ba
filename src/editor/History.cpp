#include "editor/History.h"

#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/ElementListEditor.h"
#include "editor/SnapshotDiff.h"
#include "platform/Clock.h"

namespace korvel {

namespace {

// Every id an entry names, so that applying it needs one pass over the scene.
QSet<QString> idsNamedBy(const Delta& delta)
{
    QSet<QString> ids;
    for (const ElementDelta& part : delta.parts) {
        for (const KorvelElement& e : part.addedElements)
            ids.insert(e.id);
        for (const KorvelElement& e : part.removedElements)
            ids.insert(e.id);
        for (const Change<KorvelElement>& change : part.modifiedElements)
            ids.insert(change.old.id);
    }
    return ids;
}

// Newest part first, each part's additions taken away, its modified elements
// set back and its removed elements put back on top.
void applyBackwards(const Delta& delta, Scene& scene)
{
    if (delta.parts.isEmpty())
        return;
    ElementListEditor editor(scene.elements(), idsNamedBy(delta));
    for (auto part = delta.parts.crbegin(); part != delta.parts.crend(); ++part) {
        for (const KorvelElement& e : part->addedElements)
            editor.removeAll(e.id);
        for (const Change<KorvelElement>& change : part->modifiedElements)
            editor.replaceFirst(change.old);
        for (const KorvelElement& e : part->removedElements)
            editor.append(e);
    }
    scene.setElements(editor.result());
}

// Oldest part first, each part's additions put on top, its removals taken
// away and its modified elements given their newer records.
void applyForwards(const Delta& delta, Scene& scene)
{
    if (delta.parts.isEmpty())
        return;
    ElementListEditor editor(scene.elements(), idsNamedBy(delta));
    for (const ElementDelta& part : delta.parts) {
        for (const KorvelElement& e : part.addedElements)
            editor.append(e);
        for (const QString& id : part.removedElementIds)
            editor.removeAll(id);
        for (const Change<KorvelElement>& change : part.modifiedElements)
            editor.replaceFirst(change.newValue);
    }
    scene.setElements(editor.result());
}

void addFileOf(const KorvelElement& e, QSet<QString>& fileIds)
{
    if (e.fileId)
        fileIds.insert(*e.fileId);
}

// The embedded files named by the records that undoing `delta` puts back.
QSet<QString> filesNamedBackwards(const Delta& delta)
{
    QSet<QString> fileIds;
    for (const ElementDelta& part : delta.parts) {
        for (const KorvelElement& e : part.removedElements)
            addFileOf(e, fileIds);
        for (const Change<KorvelElement>& change : part.modifiedElements)
            addFileOf(change.old, fileIds);
    }
    return fileIds;
}

// The embedded files named by the records that redoing `delta` puts back.
QSet<QString> filesNamedForwards(const Delta& delta)
{
    QSet<QString> fileIds;
    for (const ElementDelta& part : delta.parts) {
        for (const KorvelElement& e : part.addedElements)
            addFileOf(e, fileIds);
        for (const Change<KorvelElement>& change : part.modifiedElements)
            addFileOf(change.newValue, fileIds);
    }
    return fileIds;
}

} // namespace

History::History(const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

History::History(QObject* parent)
    : History(Clock::system(), parent)
{
}

Snapshot History::snapshotOf(const Scene& scene, const AppState& appState)
{
    return Snapshot{scene.elements(), appState.selectedElementIds()};
}

std::optional<Delta> History::computeDelta(const Snapshot& from, const Snapshot& to)
{
    return SnapshotDiff::compute(from, to);
}

void History::keep(Snapshot snapshot, const Scene& scene)
{
    m_lastSnapshot = std::move(snapshot);
    m_lastMark = scene.editMark();
}

void History::capture(Scene& scene, AppState& appState)
{
    Snapshot current = snapshotOf(scene, appState);
    if (!m_lastSnapshot) {
        keep(std::move(current), scene);
        return;
    }
    std::optional<Delta> delta;
    const std::optional<QList<qsizetype>> edited = scene.editedSince(m_lastMark);
    if (edited && m_lastSnapshot->elements.size() == current.elements.size()) {
        // The snapshot takes over the edited elements rather than sharing
        // the scene's list: sharing it would make the scene's next edit copy
        // every element of the drawing, and this snapshot's end free them.
        std::function<qsizetype(const QString&)> firstIndexOf;
        if (scene.hasRepeatedIds())
            firstIndexOf = [&scene](const QString& id) { return scene.indexOf(id); };
        delta = SnapshotDiff::advanceEdited(*m_lastSnapshot, current, *edited, firstIndexOf);
        m_lastMark = scene.editMark();
    } else {
        delta = computeDelta(*m_lastSnapshot, current);
        keep(std::move(current), scene);
    }
    if (!delta)
        return;

    appState.setHasUnsavedChanges(true);
    const double now = m_clock.now();
    const bool merge = m_lastCaptureTime && now - *m_lastCaptureTime < mergeInterval && !m_undoStack.isEmpty();
    if (merge)
        m_undoStack.last() = Delta::merged(m_undoStack.last(), *delta);
    else
        m_undoStack.append(std::move(*delta));
    m_lastCaptureTime = now;
    emit undoStackChanged();
    if (!m_redoStack.isEmpty()) {
        m_redoStack.clear();
        emit redoStackChanged();
    }
}

void History::undo(Scene& scene, AppState& appState)
{
    if (m_undoStack.isEmpty())
        return;
    Delta entry = m_undoStack.takeLast();
    applyBackwards(entry, scene);
    // A save or another drawing may have dropped the images these elements
    // show; the store keeps them aside for exactly this.
    appState.images().restoreEvicted(filesNamedBackwards(entry));
    if (entry.appStateChanges)
        appState.setSelectedElementIds(entry.appStateChanges->old.selectedElementIds);
    m_redoStack.append(std::move(entry));
    keep(snapshotOf(scene, appState), scene);
    emit undoStackChanged();
    emit redoStackChanged();
}

void History::redo(Scene& scene, AppState& appState)
{
    if (m_redoStack.isEmpty())
        return;
    Delta entry = m_redoStack.takeLast();
    applyForwards(entry, scene);
    appState.images().restoreEvicted(filesNamedForwards(entry));
    if (entry.appStateChanges)
        appState.setSelectedElementIds(entry.appStateChanges->newValue.selectedElementIds);
    m_undoStack.append(std::move(entry));
    keep(snapshotOf(scene, appState), scene);
    emit undoStackChanged();
    emit redoStackChanged();
}

} // namespace korvel
