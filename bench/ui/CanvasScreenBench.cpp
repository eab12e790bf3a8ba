#include "support/BenchMain.h"
#include "support/DrawingGenerator.h"
#include "support/SteppingClock.h"

#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/FileDialogs.h"
#include "editor/History.h"
#include "ui/BottomBar.h"
#include "ui/CanvasScreen.h"
#include "ui/MinimapPanel.h"
#include "ui/TitleBar.h"
#include "ui/Toolbar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

using namespace korvel;

namespace {

const QSize kScreen(1920, 1080);
constexpr int kDrawing = 10000;
// Frames per timed round; the rounds of the two screens take turns.
constexpr int kFramesPerRound = 8;
constexpr int kRounds = 41;

struct NoDialogs final : FileDialogs {
    std::optional<QString> askSaveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> askOpenFile(const FileDialogRequest&) override { return std::nullopt; }
};

// Counts the paints of the canvas, so that a frame that painted nothing is
// told rather than timed.
struct PaintCounter final : QObject {
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// A window of full-HD size showing the canvas screen with the whole
// generated drawing, with its bars or without them. A frame is what the
// window system gets after one pointer step: the canvas's update goes
// through the window's repaint, which paints every widget over the changed
// area into the window's backing store.
struct Screen {
    explicit Screen(bool bars)
    {
        const bench::GeneratedDrawing drawing = bench::generateDrawing(kDrawing);
        elements = drawing.elements;
        appState.setGridEnabled(true);
        appState.images().replaceAll(drawing.files);
        scene.setElements(drawing.elements);
        for (QWidget* bar : std::initializer_list<QWidget*>{
                 screen.titleBar(), screen.toolbar(), screen.bottomBar(), screen.minimapPanel()})
            bar->setVisible(bars);
        screen.resize(kScreen);
        screen.show();
        screen.canvas()->installEventFilter(&counter);
        QCoreApplication::processEvents();
        screen.canvas()->fitToView();
        flush();
    }
    // Paints what the last input changed, as the event loop would next.
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }
    void mouse(QEvent::Type type, QPointF at)
    {
        CanvasView& view = *screen.canvas();
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, {});
        QApplication::sendEvent(&view, &event);
    }

    QList<KorvelElement> elements;
    // The element the drag moves.
    QString dragged;
    Scene scene;
    AppState appState;
    bench::SteppingClock clock;
    History history{clock};
    NoDialogs dialogs;
    CanvasScreen screen{scene, appState, history, dialogs};
    PaintCounter counter;
};

// One kind of pointer step, repeated.
class Gesture {
public:
    virtual ~Gesture() = default;
    // Presses; false when the press did not start the gesture.
    virtual bool begin(Screen& s) = 0;
    virtual void step(Screen& s) = 0;
    virtual void end(Screen& s) = 0;
};

// Panning with the hand tool, to and fro.
class Pan final : public Gesture {
public:
    bool begin(Screen& s) override
    {
        s.appState.setActiveTool(ToolType::hand);
        m_at = QPointF(960, 540);
        s.mouse(QEvent::MouseButtonPress, m_at);
        return s.screen.canvas()->isDragging();
    }
    void step(Screen& s) override
    {
        m_at += ++m_step % 2 ? QPointF(9, 4) : QPointF(-8, -4);
        s.mouse(QEvent::MouseMove, m_at);
    }
    void end(Screen& s) override { s.mouse(QEvent::MouseButtonRelease, m_at); }

private:
    QPointF m_at;
    int m_step = 0;
};

// Moving one shape in the middle of the drawing with the select tool, to and
// fro, so that it ends each round where it began and stays on top there;
// each press lands on where the shape is now.
class Drag final : public Gesture {
public:
    bool begin(Screen& s) override
    {
        s.appState.setActiveTool(ToolType::select);
        s.appState.clearSelection();
        if (s.dragged.isEmpty())
            return choose(s);
        return press(s, s.dragged);
    }
    void step(Screen& s) override
    {
        m_at += ++m_step % 2 ? QPointF(3, 1) : QPointF(-3, -1);
        s.mouse(QEvent::MouseMove, m_at);
    }
    void end(Screen& s) override { s.mouse(QEvent::MouseButtonRelease, m_at); }

private:
    // Presses the middle of the element; true when that took it alone.
    bool press(Screen& s, const QString& id)
    {
        const auto now = std::find_if(s.scene.elements().begin(), s.scene.elements().end(),
                                      [&](const KorvelElement& e) { return e.id == id; });
        m_at = s.screen.canvas()->worldToScreen({now->x + now->width / 2, now->y + now->height / 2});
        s.mouse(QEvent::MouseButtonPress, m_at);
        return s.appState.selectedElementIds() == QSet<QString>{id};
    }
    // The first unrotated rectangle from a third into the drawing that a
    // press takes, which no other element covers there.
    bool choose(Screen& s)
    {
        for (qsizetype index = s.elements.size() / 3; index < s.elements.size(); ++index) {
            const KorvelElement& e = s.elements[index];
            if (e.type != ElementType::rectangle || e.angle != 0 || e.locked)
                continue;
            const bool took = press(s, e.id);
            if (took) {
                s.dragged = e.id;
                return true;
            }
            s.mouse(QEvent::MouseButtonRelease, m_at);
            s.appState.clearSelection();
        }
        return false;
    }

    QPointF m_at;
    int m_step = 0;
};

// CPU time of the whole process (every thread that drew) in milliseconds,
// which the other work of a loaded machine inflates less than wall time.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The frame time of a gesture with the bars and without them, the rounds of
// the two screens interleaved so that the load of a shared machine falls on
// both alike. Each benchmark iteration is one round of both screens; the
// counters give the median frame of each and their ratio, in wall time and
// in the process's CPU time.
template <typename G>
void framesWithAndWithoutBars(benchmark::State& state)
{
    // The windows live within the benchmark: a shown widget must go before
    // the application does.
    Screen screens[2]{Screen(false), Screen(true)};
    std::vector<double> with[2];
    std::vector<double> without[2];
    for (auto _ : state) {
        for (bool bars : {true, false}) {
            Screen& s = screens[bars ? 1 : 0];
            G gesture;
            if (!gesture.begin(s)) {
                state.SkipWithError("the press did not start the gesture");
                return;
            }
            s.flush();
            const int paints = s.counter.paints;
            QElapsedTimer clock;
            const double cpu = processCpuMs();
            clock.start();
            for (int i = 0; i < kFramesPerRound; ++i) {
                gesture.step(s);
                s.flush();
            }
            const double ms = clock.nsecsElapsed() / 1e6 / kFramesPerRound;
            const double cpuMs = (processCpuMs() - cpu) / kFramesPerRound;
            // The canvas may also be painted under a bar that a step repaints
            // (the minimap), but never less than once a step.
            if (s.counter.paints - paints < kFramesPerRound) {
                state.SkipWithError("a step did not paint the canvas");
                return;
            }
            gesture.end(s);
            s.flush();
            (bars ? with : without)[0].push_back(ms);
            (bars ? with : without)[1].push_back(cpuMs);
        }
    }
    state.counters["bars_ms"] = median(with[0]);
    state.counters["no_bars_ms"] = median(without[0]);
    state.counters["ratio"] = median(with[0]) / median(without[0]);
    state.counters["bars_cpu_ms"] = median(with[1]);
    state.counters["no_bars_cpu_ms"] = median(without[1]);
    state.counters["cpu_ratio"] = median(with[1]) / median(without[1]);
}

void BM_ScreenPanFrame(benchmark::State& state)
{
    framesWithAndWithoutBars<Pan>(state);
}
BENCHMARK(BM_ScreenPanFrame)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

void BM_ScreenDragFrame(benchmark::State& state)
{
    framesWithAndWithoutBars<Drag>(state);
}
BENCHMARK(BM_ScreenDragFrame)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvel::runBenchmarks<QApplication>(argc, argv);
}
