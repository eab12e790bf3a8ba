/*
 * Applies the canvas's direct edits to the scene and keeps the selection and undo history in step
 * with them. Point-based edits find their element through topmostHit, while editableTextAt has its
 * own, looser box test. Methods that take a History record their undo step after the change.
 * eraseAt and commitText take none: CanvasView records once the eraser stroke or the text editing
 * ends.
 */
#include "canvas/CanvasEdits.h"

#include "canvas/ImagePlacement.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "render/ElementFonts.h"
#include "render/TextBlock.h"
#include "render/TextBlockCache.h"
#include "tools/SelectionTool.h"

#include <algorithm>

namespace korvel {

namespace {

// Texts lie within this much of their box for a double click.
constexpr double kTextReach = 10;

// The index of the topmost element under `world` that `eligible` accepts, or -1.
template <typename Eligible>
qsizetype topmostHit(QPointF world, const Scene& scene, Eligible&& eligible)
{
    const QList<KorvelElement>& elements = scene.elements();
    // Later elements are drawn on top, so the search runs from the end. An element that `eligible`
    // refuses does not block those beneath it.
    for (qsizetype i = elements.size() - 1; i >= 0; --i)
        if (eligible(elements[i]) && SelectionTool::hitTest(world, elements[i]))
            return i;
    return -1;
}

} // namespace

void CanvasEdits::eraseAt(QPointF world, Scene& scene, AppState& appState)
{
    // An erased element stops being eligible, so of two stacked shapes the first call takes the
    // upper and the next call at the same point the lower.
    const qsizetype i = topmostHit(world, scene, [](const KorvelElement& e) { return !e.isDeleted && !e.locked; });
    if (i < 0)
        return;
    const QString id = scene.elements()[i].id;
    scene.mutateElement(i, [](KorvelElement& e) { e.isDeleted = true; });
    // Edited as a copy and set back only if the id was in it, so erasing an unselected element
    // leaves the selection untouched.
    QSet<QString> selection = appState.selectedElementIds();
    if (selection.remove(id))
        appState.setSelectedElementIds(selection);
    appState.setHasUnsavedChanges(true);
}

void CanvasEdits::lockAt(QPointF world, Scene& scene, AppState& appState, History& history)
{
    // With a selection, the click's position plays no part.
    if (!appState.selectedElementIds().isEmpty()) {
        appState.lockSelected(scene, history);
        return;
    }
    // Locked elements stay eligible here, unlike in eraseAt: otherwise a second click could not
    // unlock one.
    const qsizetype i = topmostHit(world, scene, [](const KorvelElement& e) { return !e.isDeleted; });
    if (i < 0)
        return;
    scene.mutateElement(i, [](KorvelElement& e) { e.locked = !e.locked; });
    appState.recordUndoStep(scene, history);
}

void CanvasEdits::deleteSelection(Scene& scene, AppState& appState, History& history)
{
    const QSet<QString>& selection = appState.selectedElementIds();
    const auto deletable = [&](const KorvelElement& e) { return !e.locked && selection.contains(e.id); };
    const QList<KorvelElement>& elements = scene.elements();
    // When nothing can be deleted, for example when the whole selection is locked, the scene is
    // not mutated at all.
    if (std::any_of(elements.cbegin(), elements.cend(), deletable))
        scene.mutateElements([&](QList<KorvelElement>& list) {
            for (KorvelElement& e : list)
                if (deletable(e))
                    e.isDeleted = true;
        });
    // Comes after the mutation because `deletable` reads the selection through a reference;
    // emptied earlier, it would match nothing.
    appState.clearSelection();
    appState.recordUndoStep(scene, history);
}

std::optional<KorvelElement> CanvasEdits::editableTextAt(QPointF world, const Scene& scene)
{
    const QList<KorvelElement>& elements = scene.elements();
    for (qsizetype i = elements.size() - 1; i >= 0; --i) {
        const KorvelElement& e = elements[i];
        // A text element without its text record has nothing to edit; it is
        // left to the select tool.
        if (e.isDeleted || e.type != ElementType::text || !e.textData)
            continue;
        // The near edges are inclusive and the far ones exclusive: a box at x = 100 that is 50
        // wide accepts x from 90 up to, but not including, 160.
        if (world.x() >= e.x - kTextReach && world.x() < e.x + e.width + kTextReach && world.y() >= e.y - kTextReach
            && world.y() < e.y + e.height + kTextReach)
            return e;
    }
    return std::nullopt;
}

void CanvasEdits::commitText(const QString& id, const QString& text, Scene& scene, AppState& appState)
{
    // Takes the element out of the scene instead of marking it deleted as eraseAt does.
    if (text.isEmpty()) {
        scene.removeElement(id);
        return;
    }
    // This is a copy: nothing reaches the scene until updateElement below. The element may be gone
    // by the time the text is committed.
    std::optional<KorvelElement> element = scene.getElement(id);
    if (!element)
        return;
    QSizeF measured;
    if (element->textData) {
        element->textData->text = text;
        // Laid out once for the measure and the drawing that follows.
        measured = TextBlockCache::shared().forTextData(*element->textData)->naturalSize();
    } else {
        measured = TextBlock(text, ElementFonts::font(FontFamily::normal, 20), 20).naturalSize();
    }
    // A text measured at 120 × 25 gets a box of 124 × 29.
    element->width = measured.width() + 4;
    element->height = measured.height() + 4;
    scene.updateElement(*element);
    appState.setSelectedElementIds({id});
}

bool CanvasEdits::placeImage(const QString& fileId, QPointF world, Scene& scene, AppState& appState, History& history)
{
    // Checked before anything is changed, so a failure leaves scene, selection, tool and history
    // as they were.
    const std::optional<QImage> image = appState.images().image(fileId);
    if (!image)
        return false;
    // Points, not pixels: a picture made for a denser screen is as large as
    // it says.
    const double ratio = image->devicePixelRatio() > 0 ? image->devicePixelRatio() : 1;
    // An image of 800 × 600 pixels at ratio 2 goes in as 400 × 300.
    const QSizeF size = ImagePlacement::sizeFor(QSizeF(image->size()) / ratio);
    // Elements are placed by their upper left corner: a 400 × 300 picture centred on (500, 400)
    // starts at (300, 250).
    KorvelElement element = KorvelElement::make(ElementType::image, world.x() - size.width() / 2,
        world.y() - size.height() / 2, size.width(), size.height());
    element.fileId = fileId;
    scene.addElement(element);
    appState.setSelectedElementIds({element.id});
    appState.setActiveTool(ToolType::select);
    // Recorded last, once the scene holds the new element.
    appState.recordUndoStep(scene, history);
    return true;
}

} // namespace korvel
