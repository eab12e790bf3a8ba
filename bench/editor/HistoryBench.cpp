/*
 * Times how long the undo history takes to capture a change of the scene, and to undo or redo the
 * exchange of a whole drawing. Each benchmark fills a Window and captures it once before the loop,
 * so a timed capture follows exactly one known change. Timing is paused while the scene is changed
 * or the history is brought back to its starting position, which leaves just the history call on
 * the clock.
 */
#include "support/BenchMain.h"
#include "support/SteppingClock.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace korvel {
namespace {

using bench::SteppingClock;

// Lays the elements out in rows of 100, 30 apart. Multiples of 5 are tested first, so element 35
// is an arrow and not a text; every 35 elements hold 7 arrows, 4 texts and 24 rectangles.
QList<KorvelElement> drawing(qsizetype count)
{
    QList<KorvelElement> elements;
    elements.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const double x = double(i % 100) * 30;
        const double y = double(i / 100) * 30;
        if (i % 5 == 0)
            elements.append(KorvelElement::newArrow(QPointF(x, y), QPointF(x + 20, y + 10)));
        else if (i % 7 == 0)
            elements.append(KorvelElement::newText(QPointF(x, y), QStringLiteral("label %1").arg(i)));
        else
            elements.append(KorvelElement::newRectangle(QPointF(x, y), QSizeF(20, 20)));
    }
    return elements;
}

// One window's model objects over settings that live in a temporary folder.
struct Window {
    Window()
        : settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , appState(Preferences(&settings))
        , history(clock)
    {
    }
    void capture() { history.capture(scene, appState); }

    // The order of these members matters. They are built from top to bottom: the settings need the
    // folder's path, the app state needs the settings, and the history needs the clock. They are
    // destroyed in reverse, so the settings can write their file before the folder is removed.
    QTemporaryDir folder;
    QSettings settings;
    SteppingClock clock;
    Scene scene;
    AppState appState;
    History history;
};

void BM_CaptureAfterMovingOneElement(benchmark::State& state)
{
    Window window;
    window.scene.setElements(drawing(state.range(0)));
    // Takes in the full drawing untimed; otherwise the first timed capture would have to cover all
    // of it.
    window.capture();
    qsizetype next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.scene.mutateElement(next, [](KorvelElement& e) { e.x += 1; });
        // Jumps about the drawing in a fixed sequence instead of walking through neighbours: with
        // 1000 elements the indices go 0, 13, 960, 253. The remainder keeps the index in range,
        // and the scene must not be empty.
        next = (next * 7919 + 13) % window.scene.elements().size();
        state.ResumeTiming();
        window.capture();
    }
}
BENCHMARK(BM_CaptureAfterMovingOneElement)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A restyle of every tenth element, as a press of the properties panel on a
// big selection makes it: one capture of the 1,000 changed records.
void BM_CaptureAfterRestylingATenth(benchmark::State& state)
{
    Window window;
    window.scene.setElements(drawing(state.range(0)));
    window.capture();
    // Multiples of 10 are also multiples of 5, so every element restyled here is an arrow.
    QList<qsizetype> tenth;
    for (qsizetype i = 0; i < state.range(0); i += 10)
        tenth.append(i);
    bool red = false;
    for (auto _ : state) {
        state.PauseTiming();
        // The colour alternates so that each pass really changes the elements; with one fixed
        // colour, later passes would set what is already there.
        red = !red;
        const QString colour = red ? QStringLiteral("#e03131") : QStringLiteral("#1971c2");
        window.scene.editElements(tenth, [&](KorvelElement& e) { e.strokeColor = colour; });
        state.ResumeTiming();
        window.capture();
    }
}
BENCHMARK(BM_CaptureAfterRestylingATenth)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CaptureAfterAddingOneElement(benchmark::State& state)
{
    Window window;
    window.scene.setElements(drawing(state.range(0)));
    window.capture();
    for (auto _ : state) {
        state.PauseTiming();
        // Nothing is removed again, so the scene grows by one element per pass and the argument is
        // just its starting size.
        window.scene.addElement(KorvelElement::newRectangle(QPointF(5, 5), QSizeF(10, 10)));
        state.ResumeTiming();
        window.capture();
    }
}
BENCHMARK(BM_CaptureAfterAddingOneElement)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CaptureAfterExchange(benchmark::State& state)
{
    Window window;
    // Both lists are built up front with the same layout, and the scene switches between them.
    const QList<KorvelElement> first = drawing(state.range(0));
    const QList<KorvelElement> second = drawing(state.range(0));
    window.scene.setElements(first);
    window.capture();
    bool showingFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        // The flag tells which list the scene holds, so the other one is set and every pass is a
        // full exchange.
        window.scene.setElements(showingFirst ? second : first);
        showingFirst = !showingFirst;
        state.ResumeTiming();
        window.capture();
    }
}
BENCHMARK(BM_CaptureAfterExchange)->Arg(10000)->Unit(benchmark::kMillisecond);

// The undo entry of replacing a drawing of `count` elements by another one.
void recordExchange(Window& window, qsizetype count)
{
    // The first capture records the drawing to go back to, the second the exchange itself. One
    // undo afterwards returns to the first drawing.
    window.scene.setElements(drawing(count));
    window.capture();
    window.scene.setElements(drawing(count));
    window.capture();
}

void BM_UndoExchange(benchmark::State& state)
{
    Window window;
    recordExchange(window, state.range(0));
    for (auto _ : state) {
        window.history.undo(window.scene, window.appState);
        state.PauseTiming();
        // Puts the second drawing back, so that every pass has the same entry to undo.
        window.history.redo(window.scene, window.appState);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoExchange)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RedoExchange(benchmark::State& state)
{
    Window window;
    recordExchange(window, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Comes before the timed call because a redo needs something undone. Each pass ends with
        // the second drawing in place, as it began.
        window.history.undo(window.scene, window.appState);
        state.ResumeTiming();
        window.history.redo(window.scene, window.appState);
    }
}
BENCHMARK(BM_RedoExchange)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    return korvel::runBenchmarks<QCoreApplication>(argc, argv);
}
