/*
 * Turns a prompt into drawn elements. `generate` starts the request, `complete` sorts the outcome
 * into sign-in needed, failed or placed, and `place` changes the scene, the selection, the view
 * and the history, in that order. The scene, state, history and AI features are held by reference
 * and must outlive the requests.
 */
#include "services/AIGenerationController.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "editor/UndoFlags.h"
#include "services/AILog.h"
#include "services/DiagramPlacement.h"

namespace korvel {

AIGenerationController::AIGenerationController(AppState& appState, Scene& scene, History& history,
                                               AIFeatures& aiFeatures, ContentSizeLookup keyWindowContentSize,
                                               QObject* parent)
    : QObject(parent)
    , m_appState(appState)
    , m_scene(scene)
    , m_history(history)
    , m_aiFeatures(aiFeatures)
    , m_keyWindowContentSize(std::move(keyWindowContentSize))
{
}

void AIGenerationController::generate(const QString& prompt, bool replaceCanvas, SheetHooks hooks)
{
    qCInfo(lcAi).noquote() << QStringLiteral("[AI] Generate called");
    // Passing `this` as the context ties the callback to this object, which is what lets it
    // capture `this` directly. When signed out, the callback runs before `generate` returns.
    m_aiFeatures.textToDiagram(prompt, m_appState.auth(), m_appState.aiSettings(), this,
                               [this, replaceCanvas, hooks = std::move(hooks)](const AIFeatures::Outcome& outcome) {
                                   const bool replace = hooks.sheet ? hooks.replaceCanvas() : replaceCanvas;
                                   const GenerationOutcome result = complete(outcome, replace);
                                   // The sheet is tested a second time because `complete` ran in
                                   // between and the sheet may have gone meanwhile.
                                   if (hooks.sheet)
                                       hooks.finished(result);
                               });
}

GenerationOutcome AIGenerationController::complete(const AIFeatures::Outcome& outcome, bool replaceCanvas)
{
    if (const auto* error = std::get_if<AIError>(&outcome)) {
        // Both sign-in failures lead to the same outcome kind and show their sentence as it is;
        // the other kinds, rateLimited for example, get an "Error: " prefix.
        switch (error->kind()) {
        case AIError::Kind::notSignedIn:
            qCInfo(lcAi).noquote() << QStringLiteral("[AI] Not signed in");
            return {GenerationOutcome::Kind::signInNeeded, error->errorDescription()};
        case AIError::Kind::tokenExpired:
            qCInfo(lcAi).noquote() << QStringLiteral("[AI] Token expired");
            return {GenerationOutcome::Kind::signInNeeded, error->errorDescription()};
        default:
            qCInfo(lcAi).noquote() << QStringLiteral("[AI] Error: %1").arg(error->errorDescription());
            return {GenerationOutcome::Kind::failed, QStringLiteral("Error: ") + error->errorDescription()};
        }
    }
    const auto& elements = std::get<QList<KorvelElement>>(outcome);
    qCInfo(lcAi).noquote() << QStringLiteral("[AI] Got %1 elements").arg(elements.size());
    // An empty result has to stop here: with `replaceCanvas` set, `place` would clear the drawing
    // and put nothing in its stead.
    if (elements.isEmpty())
        return {GenerationOutcome::Kind::failed, QStringLiteral("The AI didn't return anything to draw. Try rephrasing.")};
    place(elements, replaceCanvas);
    return {GenerationOutcome::Kind::placed, QString()};
}

// The list is taken by value because the elements are moved in place before they are added.
void AIGenerationController::place(QList<KorvelElement> elements, bool replaceCanvas)
{
    if (replaceCanvas) {
        // Without a first snapshot the capture below would only take one,
        // and the cleared drawing could never come back.
        if (!m_history.hasBaseline())
            m_history.capture(m_scene, m_appState);
        m_scene.setElements({});
        m_appState.setSelectedElementIds({});
    }
    // Measured after the clearing above, so a replaced canvas counts as empty and the new box
    // starts at (80, 80).
    const QPointF offset = placementOffset(elements, m_scene.elements());
    QSet<QString> ids;
    ids.reserve(elements.size());
    for (KorvelElement& e : elements) {
        e.x += offset.x();
        e.y += offset.y();
        ids.insert(e.id);
    }
    // One change for the whole batch: observers redraw once, not per element.
    m_scene.mutateElements([&elements](QList<KorvelElement>& list) { list.append(elements); });
    m_appState.setSelectedElementIds(ids);
    // The elements already have their final positions here. A box without width or height, such as
    // that of a single horizontal line, gives no frame, and zoom and scroll stay as they are.
    if (const std::optional<ViewportFrame> frame
        = frameViewport(bounds(elements), availableCanvasArea(m_keyWindowContentSize()))) {
        m_appState.setZoom(frame->zoom);
        m_appState.setScrollOffset(QPointF(frame->scrollX, frame->scrollY));
    }
    // Captured once, after all the changes, so clearing and adding undo together; the flags are
    // refreshed from the history after that.
    m_history.capture(m_scene, m_appState);
    refreshUndoFlags(m_history, m_appState);
}

} // namespace korvel
