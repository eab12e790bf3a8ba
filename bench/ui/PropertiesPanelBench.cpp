#include "support/DrawingGenerator.h"

#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "platform/Clock.h"
#include "ui/PropertiesPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

using namespace korvel;

namespace {

const QSize kScreen(1920, 1080);
constexpr int kDrawing = 10000;
constexpr int kSelected = 1000;

// A clock a second further on at every reading, so that no two presses merge
// into one undo step.
class SteppingClock final : public Clock {
public:
    double now() const override { return m_now += 1; }

private:
    mutable double m_now = 1'700'000'000;
};

// A shown window's canvas at full-HD size showing the whole generated
// drawing, with the properties panel beside it. A frame is what the window
// system gets after a press: the canvas's update requests go through the
// window's repaint, which paints the changed area into its backing store.
struct Window {
    Window()
    {
        drawing = bench::generateDrawing(kDrawing);
        appState.images().replaceAll(drawing.files);
        scene.setElements(drawing.elements);
        history.capture(scene, appState);
        view.resize(kScreen);
        view.show();
        QCoreApplication::processEvents();
        view.fitToView();
        frame();
    }
    // Paints what the last press changed, as the event loop would next.
    void frame() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }
    void press(const QString& control)
    {
        if (auto* button = panel.findChild<QAbstractButton*>(control))
            button->click();
    }

    bench::GeneratedDrawing drawing;
    SteppingClock clock;
    Scene scene;
    AppState appState;
    History history{clock};
    CanvasView view{scene, appState, history};
    PropertiesPanel panel{appState, scene, history};
};

// Made once for every benchmark; main() closes it while the application
// that shows it is still there.
std::unique_ptr<Window>& openWindow()
{
    static std::unique_ptr<Window> made;
    return made;
}

Window& window()
{
    std::unique_ptr<Window>& made = openWindow();
    if (!made)
        made = std::make_unique<Window>();
    return *made;
}

// The device pixels the canvas's layer drew last, and in how many rectangles.
void countDrawn(const Window& w, qint64& pixels, qint64& rects)
{
    const QRegion& drawn = w.view.elementLayer().lastDrawnRegion();
    rects += drawn.rectCount();
    for (const QRect& r : drawn)
        pixels += qint64(r.width()) * r.height();
}

// The 1,000 leftmost elements, as a rubber band over a strip of the drawing
// takes them.
QSet<QString> leftmost(const QList<KorvelElement>& elements)
{
    QList<KorvelElement> byX = elements;
    std::sort(byX.begin(), byX.end(), [](const KorvelElement& a, const KorvelElement& b) { return a.x < b.x; });
    QSet<QString> ids;
    for (qsizetype i = 0; i < kSelected; ++i)
        ids.insert(byX[i].id);
    return ids;
}

// Every tenth element, spread over the whole drawing.
QSet<QString> scattered(const QList<KorvelElement>& elements)
{
    QSet<QString> ids;
    for (qsizetype i = 0; i < elements.size() && ids.size() < kSelected; i += elements.size() / kSelected)
        ids.insert(elements[i].id);
    return ids;
}

// CPU time, which a loaded machine inflates less than wall time: of the
// whole process (the canvas draws on every core), or of this thread, which
// alone syncs, lists what to draw and puts the frame together, besides
// drawing a band.
qint64 cpuNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
qint64 processNs()
{
    return cpuNs(CLOCK_PROCESS_CPUTIME_ID);
}
qint64 threadNs()
{
    return cpuNs(CLOCK_THREAD_CPUTIME_ID);
}

// One press of a panel control that restyles the selection, taking turns
// between two values so that each press changes every selected element:
// the restyle, the undo capture and the canvas's next frame.
void restyle(benchmark::State& state, const QSet<QString>& selection, const QString& first, const QString& second)
{
    Window& w = window();
    w.appState.setSelectedElementIds(selection);
    w.press(second);
    w.frame();
    QElapsedTimer clock;
    qint64 pressNs = 0;
    qint64 frameNs = 0;
    qint64 pressCpuNs = 0;
    qint64 frameCpuNs = 0;
    qint64 mainCpuNs = 0;
    qint64 drawnPixels = 0;
    qint64 drawnRects = 0;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        clock.start();
        const qint64 cpu = processNs();
        const qint64 mainCpu = threadNs();
        w.press(flip ? first : second);
        pressCpuNs += processNs() - cpu;
        pressNs += clock.nsecsElapsed();
        // A shown canvas draws an edit of its elements as it is announced,
        // within the press, and repaints the area at the next frame.
        countDrawn(w, drawnPixels, drawnRects);
        clock.start();
        const qint64 frameCpu = processNs();
        w.frame();
        frameCpuNs += processNs() - frameCpu;
        frameNs += clock.nsecsElapsed();
        mainCpuNs += threadNs() - mainCpu;
        countDrawn(w, drawnPixels, drawnRects);
    }
    const double presses = double(std::max<qint64>(1, state.iterations()));
    // The press with the canvas's drawing of what changed, and its work
    // summed over every thread.
    state.counters["press_ms"] = pressNs / presses / 1e6;
    state.counters["press_cpu_ms"] = pressCpuNs / presses / 1e6;
    // What the frame drew afresh: its share of the picture and in how many rectangles.
    state.counters["drawn_share"] = drawnPixels / presses / (kScreen.width() * kScreen.height());
    state.counters["drawn_rects"] = drawnRects / presses;
    // The repaint of the window that follows.
    state.counters["frame_ms"] = frameNs / presses / 1e6;
    state.counters["frame_cpu_ms"] = frameCpuNs / presses / 1e6;
    state.counters["total_ms"] = (pressNs + frameNs) / presses / 1e6;
    state.counters["total_cpu_ms"] = (pressCpuNs + frameCpuNs) / presses / 1e6;
    state.counters["main_cpu_ms"] = mainCpuNs / presses / 1e6;
}

void BM_RestyleStrokeColour(benchmark::State& state)
{
    restyle(state, leftmost(window().drawing.elements), QStringLiteral("stroke:#D9534F"), QStringLiteral("stroke:#44B97C"));
}
BENCHMARK(BM_RestyleStrokeColour)->Unit(benchmark::kMillisecond);

void BM_RestyleStrokeWidth(benchmark::State& state)
{
    restyle(state, leftmost(window().drawing.elements), QStringLiteral("width:thin"), QStringLiteral("width:thick"));
}
BENCHMARK(BM_RestyleStrokeWidth)->Unit(benchmark::kMillisecond);

void BM_RestyleScatteredStrokeColour(benchmark::State& state)
{
    restyle(state, scattered(window().drawing.elements), QStringLiteral("stroke:#D9534F"), QStringLiteral("stroke:#44B97C"));
}
BENCHMARK(BM_RestyleScatteredStrokeColour)->Unit(benchmark::kMillisecond);

// Moving the 1,000 to the front and back again: one reorder of the scene and
// the canvas's next frame.
void BM_LayerMoveToFront(benchmark::State& state)
{
    Window& w = window();
    w.appState.setSelectedElementIds(leftmost(w.drawing.elements));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        w.press(flip ? QStringLiteral("layer:toFront") : QStringLiteral("layer:toBack"));
        w.frame();
    }
}
BENCHMARK(BM_LayerMoveToFront)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A shown widget must go before the application does.
    openWindow().reset();
    return 0;
}
