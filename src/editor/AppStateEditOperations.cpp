/*
 * Applies the edit commands to the scene. Duplicate, paste, lock and unlock change the elements
 * inside scene.mutateElements(), bring the selection up to date where it is affected, and end with
 * recordUndoStep(), so that the history is handed the finished state. Copying leaves the scene
 * alone and fills the clipboard that paste reads, and duplicate and paste share offsetCopies() for
 * making the new elements.
 */
#include "editor/AppState.h"

#include "document/ElementIdentity.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/CopyBindings.h"
#include "editor/History.h"
#include "editor/UndoFlags.h"

#include <QHash>

namespace korvel {

namespace {

constexpr double kCopyOffset = 20;

// Copies of `sources`, moved by the copy offset, each with a new identity and
// a fresh wobble; bindings between them point at each other's copies.
QList<KorvelElement> offsetCopies(const QList<KorvelElement>& sources)
{
    QList<KorvelElement> copies;
    copies.reserve(sources.size());
    QHash<QString, QString> copyIdBySourceId;
    for (const KorvelElement& source : sources) {
        KorvelElement copy = source;
        copy.id = newElementId();
        copy.x = source.x + kCopyOffset;
        copy.y = source.y + kCopyOffset;
        copy.seed = randomSeed();
        copy.version = 1;
        copy.versionNonce = randomSeed();
        // With a duplicated id among the sources the first copy is the one
        // the others' bindings follow.
        copyIdBySourceId.insert(source.id, copy.id);
        // The move comes last because it leaves `copy` unspecified, and its id is still needed for
        // the map above.
        copies.append(std::move(copy));
    }
    // Done after the loop, since a binding may name an element further down the list whose copy
    // has no id until then.
    remapCopyBindings(copies, copyIdBySourceId);
    return copies;
}

// The result follows the scene's order. Selected ids that are deleted or not in the scene drop
// out, so it can be empty while the selection is not.
QList<KorvelElement> selectedNonDeleted(const Scene& scene, const QSet<QString>& selection)
{
    QList<KorvelElement> selected;
    for (const KorvelElement& e : scene.elements())
        if (!e.isDeleted && selection.contains(e.id))
            selected.append(e);
    return selected;
}

QSet<QString> idsOf(const QList<KorvelElement>& elements)
{
    QSet<QString> ids;
    ids.reserve(elements.size());
    for (const KorvelElement& e : elements)
        ids.insert(e.id);
    return ids;
}

} // namespace

void AppState::recordUndoStep(Scene& scene, History& history)
{
    history.capture(scene, *this);
    // Refreshed after the capture, so the flags describe the history with the new step in it.
    refreshUndoFlags(history, *this);
}

void AppState::duplicateSelected(Scene& scene, History& history)
{
    const QList<KorvelElement> sources = selectedNonDeleted(scene, m_selectedElementIds);
    if (sources.isEmpty())
        return;
    const QList<KorvelElement> copies = offsetCopies(sources);
    scene.mutateElements([&](QList<KorvelElement>& elements) { elements.append(copies); });
    // The copies become the selection, so duplicating again starts from them: x goes 100, 120,
    // 140.
    setSelectedElementIds(idsOf(copies));
    recordUndoStep(scene, history);
}

void AppState::copySelected(const Scene& scene)
{
    const QList<KorvelElement> copied = selectedNonDeleted(scene, m_selectedElementIds);
    FileMap files;
    for (const KorvelElement& e : copied) {
        // An element whose image is not in the store is still copied, only without an entry in
        // `files`.
        if (!e.fileId)
            continue;
        const auto file = m_images->files().constFind(*e.fileId);
        if (file != m_images->files().cend())
            files.insert(file.key(), file.value());
    }
    // Set before setClipboard() emits, so a listener never finds new elements beside the old
    // images.
    m_clipboardFiles = files;
    setClipboard(copied);
}

void AppState::pasteFromClipboard(Scene& scene, History& history)
{
    if (m_clipboard.isEmpty())
        return;
    // The images go in first, so they are in the store when the scene shows the elements that name
    // them. The clipboard itself stays unmoved: two pastes of an element at x 100 both land at
    // 120.
    m_images->addMissing(m_clipboardFiles);
    const QList<KorvelElement> copies = offsetCopies(m_clipboard);
    scene.mutateElements([&](QList<KorvelElement>& elements) { elements.append(copies); });
    setSelectedElementIds(idsOf(copies));
    recordUndoStep(scene, history);
}

void AppState::lockSelected(Scene& scene, History& history)
{
    if (m_selectedElementIds.isEmpty())
        return;
    scene.mutateElements([&](QList<KorvelElement>& elements) {
        for (KorvelElement& e : elements)
            if (m_selectedElementIds.contains(e.id))
                e.locked = true;
    });
    // Has to follow the mutation, which reads m_selectedElementIds to find what to lock.
    clearSelection();
    recordUndoStep(scene, history);
}

void AppState::unlockAll(Scene& scene, History& history)
{
    // Looks before changing, so that a drawing with nothing locked gets no empty undo step.
    // Deleted elements count too, here and in the loop below.
    bool anyLocked = false;
    for (const KorvelElement& e : scene.elements())
        anyLocked = anyLocked || e.locked;
    if (!anyLocked)
        return;
    scene.mutateElements([](QList<KorvelElement>& elements) {
        for (KorvelElement& e : elements)
            e.locked = false;
    });
    recordUndoStep(scene, history);
}

} // namespace korvel
