#pragma once

#include "services/AIFeatures.h"
#include "services/GenerationOutcome.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <functional>
#include <optional>

namespace korvel {

class AppState;
class History;
class Scene;

// Runs a window's diagram generations and puts their elements into the
// drawing. It lives as long as the window, not the prompt sheet: a sheet
// closed during a request does not cancel it, the elements still arrive,
// and only the sheet's own updates are skipped. When the window goes, its
// requests go with it.
class AIGenerationController : public QObject {
    Q_OBJECT
public:
    // The content size of the active window, or nothing when no window of
    // the program is active; read when a result is framed.
    using ContentSizeLookup = std::function<std::optional<QSizeF>()>;

    // What a generation reads of and reports to the sheet that started it.
    // Neither is called once `sheet` is gone.
    struct SheetHooks {
        QPointer<QObject> sheet;
        // Whether "Replace canvas" is ticked when the reply lands.
        std::function<bool()> replaceCanvas;
        std::function<void(const GenerationOutcome&)> finished;
    };

    AIGenerationController(AppState& appState, Scene& scene, History& history, AIFeatures& aiFeatures,
                           ContentSizeLookup keyWindowContentSize, QObject* parent = nullptr);

    // Starts a generation for the (already trimmed) prompt. `replaceCanvas`
    // stands when the sheet is gone by the time the reply lands.
    void generate(const QString& prompt, bool replaceCanvas, SheetHooks hooks);

    // The completion steps: places a successful result and records it as
    // one undo step, or leaves the drawing alone and says why.
    GenerationOutcome complete(const AIFeatures::Outcome& outcome, bool replaceCanvas);

private:
    void place(QList<KorvelElement> elements, bool replaceCanvas);

    AppState& m_appState;
    Scene& m_scene;
    History& m_history;
    AIFeatures& m_aiFeatures;
    ContentSizeLookup m_keyWindowContentSize;
};

} // namespace korvel
