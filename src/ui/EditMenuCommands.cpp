/*
 * Runs the Edit menu's commands on the drawing that FocusedValues currently reports and keeps the
 * actions' enabled state in step with it. Each command fetches the focused objects afresh and
 * returns if one it needs is missing, so it does not depend on its action having been disabled.
 * refresh follows the focus and moves the signal connections to the current AppState, from which
 * updateEnabled sets the actions. Cut, delete, paste and duplicate change the scene first and then
 * record one undo step, if there is a history.
 */
#include "ui/EditMenuCommands.h"

#include "document/ElementIdentity.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/CopyBindings.h"
#include "editor/History.h"
#include "editor/UndoFlags.h"
#include "ui/ElementPasteboard.h"
#include "ui/FocusedValues.h"
#include "ui/MenuAction.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWindow>

namespace korvel {

namespace {

// The selected elements that are not deleted, in stacking order, locked ones included.
QList<KorvelElement> selectedElements(const Scene& scene, const AppState& appState)
{
    // The scene is walked rather than the id set, which has no order. Selected ids without a live
    // element drop out here.
    QList<KorvelElement> selected;
    for (const KorvelElement& e : scene.elements())
        if (!e.isDeleted && appState.selectedElementIds().contains(e.id))
            selected.append(e);
    return selected;
}

// Appends copies 10 right of and 10 below `originals`, with new ids and their
// bindings pointing at each other, and selects them.
void addCopies(const QList<KorvelElement>& originals, Scene& scene, AppState& appState)
{
    QList<KorvelElement> copies = originals;
    QHash<QString, QString> newIds;
    QSet<QString> selection;
    for (KorvelElement& copy : copies) {
        const QString id = newElementId();
        // The map is keyed by the old id, so this has to happen before copy.id is overwritten.
        newIds.insert(copy.id, id);
        selection.insert(id);
        copy.id = id;
        // The offset counts from the originals given. Elements copied at (100, 50) land at (110,
        // 60) on every paste of the same clipboard, not further along each time.
        copy.x += 10;
        copy.y += 10;
    }
    // Needs the complete map, since a binding may name an element later in the list whose new id
    // was not yet known inside the loop.
    remapCopyBindings(copies, newIds);
    scene.mutateElements([&](QList<KorvelElement>& elements) { elements.append(copies); });
    // With the copies selected, duplicating again starts from them: x goes from 100 to 110, then
    // to 120.
    appState.setSelectedElementIds(selection);
}

} // namespace

EditMenuCommands::EditMenuCommands(QObject* parent)
    : QObject(parent)
    , m_undo(makeMenuAction(this, tr("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z)))
    , m_redo(makeMenuAction(this, tr("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)))
    , m_cut(makeMenuAction(this, tr("Cut")))
    , m_copy(makeMenuAction(this, tr("Copy")))
    , m_paste(makeMenuAction(this, tr("Paste")))
    , m_duplicate(makeMenuAction(this, tr("Duplicate"), QKeySequence(Qt::CTRL | Qt::Key_D)))
    , m_delete(makeMenuAction(this, tr("Delete"), QKeySequence(Qt::Key_Backspace)))
    , m_selectAll(makeMenuAction(this, tr("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A)))
{
    connect(m_undo, &QAction::triggered, this, &EditMenuCommands::undo);
    connect(m_redo, &QAction::triggered, this, &EditMenuCommands::redo);
    connect(m_cut, &QAction::triggered, this, &EditMenuCommands::cut);
    connect(m_copy, &QAction::triggered, this, &EditMenuCommands::copySelectedElements);
    connect(m_paste, &QAction::triggered, this, &EditMenuCommands::pasteElements);
    connect(m_duplicate, &QAction::triggered, this, &EditMenuCommands::duplicateSelectedElements);
    connect(m_delete, &QAction::triggered, this, &EditMenuCommands::deleteElements);
    connect(m_selectAll, &QAction::triggered, this, &EditMenuCommands::selectAll);
    // Focus can move between widgets of one window or to another window, and either may change
    // what FocusedValues reports.
    connect(qApp, &QApplication::focusChanged, this, &EditMenuCommands::refresh);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &EditMenuCommands::refresh);
    // Sets the first enabled state, as no focus signal may have arrived yet.
    refresh();
}

void EditMenuCommands::addTo(QMenu& menu) const
{
    menu.addAction(m_undo);
    menu.addAction(m_redo);
    menu.addSeparator();
    menu.addAction(m_cut);
    menu.addAction(m_copy);
    menu.addAction(m_paste);
    menu.addSeparator();
    menu.addAction(m_duplicate);
    menu.addAction(m_delete);
    menu.addSeparator();
    menu.addAction(m_selectAll);
}

void EditMenuCommands::refresh()
{
    AppState* appState = FocusedValues::current().appState;
    // For an unchanged AppState the connections stay; connecting again on every focus change would
    // pile up duplicates.
    if (appState != m_watched) {
        // Otherwise changes in the window left behind would go on triggering updates here.
        for (const QMetaObject::Connection& c : std::as_const(m_watching))
            disconnect(c);
        m_watching.clear();
        m_watched = appState;
        if (appState) {
            for (auto signal : {&AppState::canUndoChanged, &AppState::canRedoChanged,
                                &AppState::selectedElementIdsChanged})
                m_watching.append(connect(appState, signal, this, &EditMenuCommands::updateEnabled));
        }
    }
    updateEnabled();
}

void EditMenuCommands::updateEnabled()
{
    // Paste and Select All are not touched here. Paste finds out whether the clipboard holds
    // elements when it runs.
    const AppState* appState = m_watched;
    const bool hasSelection = appState && !appState->selectedElementIds().isEmpty();
    m_undo->setEnabled(appState && appState->canUndo());
    m_redo->setEnabled(appState && appState->canRedo());
    m_cut->setEnabled(hasSelection);
    m_copy->setEnabled(hasSelection);
    m_duplicate->setEnabled(hasSelection);
    m_delete->setEnabled(hasSelection);
}

void EditMenuCommands::undo()
{
    const FocusedValues f = FocusedValues::current();
    if (!f.appState || !f.drawingScene || !f.history)
        return;
    f.history->undo(*f.drawingScene, *f.appState);
    // The flags are kept in AppState, apart from the history, so each move through the history has
    // to bring them up to date.
    refreshUndoFlags(*f.history, *f.appState);
}

void EditMenuCommands::redo()
{
    const FocusedValues f = FocusedValues::current();
    if (!f.appState || !f.drawingScene || !f.history)
        return;
    f.history->redo(*f.drawingScene, *f.appState);
    refreshUndoFlags(*f.history, *f.appState);
}

void EditMenuCommands::copySelectedElements()
{
    const FocusedValues f = FocusedValues::current();
    if (!f.appState || !f.drawingScene)
        return;
    const QList<KorvelElement> selected = selectedElements(*f.drawingScene, *f.appState);
    // With nothing selected, the clipboard keeps what it holds.
    if (!selected.isEmpty())
        ElementPasteboard::write(selected, f.appState->images().files());
}

// Records no undo step itself. Its callers do that once they are done, so a cut or a delete is a
// single step.
void EditMenuCommands::deleteSelectedElements()
{
    const FocusedValues f = FocusedValues::current();
    if (!f.appState || !f.drawingScene)
        return;
    for (const QString& id : f.appState->selectedElementIds()) {
        const auto element = f.drawingScene->getElement(id);
        // A locked element stays in the drawing, though it loses its selection below with the
        // rest.
        if (!element || !element->locked)
            f.drawingScene->deleteElement(id);
    }
    // Cleared only after the loop, which is still reading the selection.
    f.appState->setSelectedElementIds({});
}

void EditMenuCommands::cut()
{
    const FocusedValues f = FocusedValues::current();
    if (!f.appState || !f.drawingScene)
        return;
    // Copying comes first because deleting clears the selection it reads. Locked elements are
    // copied but not removed.
    copySelectedElements();
    deleteSelectedElements();
    if (f.history)
        f.appState->recordUndoStep(*f.drawingScene, *f.history);
}

void EditMenuCommands::deleteElements()
{
    const FocusedValues f = FocusedValues::current();
    if (!f.appState || !f.drawingScene)
        return;
    deleteSelectedElements();
    if (f.history)
        f.appState->recordUndoStep(*f.drawingScene, *f.history);
}

void EditMenuCommands::pasteElements()
{
    const FocusedValues f = FocusedValues::current();
    if (!f.appState || !f.drawingScene)
        return;
    const auto elements = ElementPasteboard::read();
    // Ends before images, selection or history are touched.
    if (!elements)
        return;
    // Pictures copied in another window come with the elements; those this
    // window already holds stay as they are.
    f.appState->images().addMissing(ElementPasteboard::readFiles());
    addCopies(*elements, *f.drawingScene, *f.appState);
    if (f.history)
        f.appState->recordUndoStep(*f.drawingScene, *f.history);
}

void EditMenuCommands::duplicateSelectedElements()
{
    const FocusedValues f = FocusedValues::current();
    if (!f.appState || !f.drawingScene)
        return;
    // Works on the scene directly and leaves the clipboard alone. The copies stay in the same
    // window, so unlike a paste they bring no images along.
    const QList<KorvelElement> selected = selectedElements(*f.drawingScene, *f.appState);
    // Going on with an empty list would clear the selection and record a step for no change.
    if (selected.isEmpty())
        return;
    addCopies(selected, *f.drawingScene, *f.appState);
    if (f.history)
        f.appState->recordUndoStep(*f.drawingScene, *f.history);
}

void EditMenuCommands::selectAll()
{
    const FocusedValues f = FocusedValues::current();
    if (!f.appState || !f.drawingScene)
        return;
    QSet<QString> ids;
    // Locked elements are left out here, although the other commands accept them in a selection.
    for (const KorvelElement& e : f.drawingScene->elements())
        if (!e.isDeleted && !e.locked)
            ids.insert(e.id);
    // Replaces the previous selection. No undo step is recorded, since the elements themselves do
    // not change.
    f.appState->setSelectedElementIds(ids);
}

} // namespace korvel
