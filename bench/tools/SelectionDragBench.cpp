#include "support/BenchMain.h"
#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QSet>
#include <benchmark/benchmark.h>
#include <functional>

using namespace korvel;

namespace {

// A 10,000-element drawing: `moved` selected shapes, each with an arrow from
// it to an unselected shape, and plain shapes filling up the rest.
void buildDrawing(Scene& scene, AppState& appState, int moved, int total)
{
    QList<KorvelElement> elements;
    QSet<QString> selection;
    elements.reserve(total);
    for (int i = 0; i < moved; ++i) {
        const double x = (i % 100) * 150.0;
        const double y = (i / 100) * 150.0;
        KorvelElement shape = KorvelElement::newRectangle({x, y}, {100, 60});
        KorvelElement target = KorvelElement::newEllipse({x, y + 5000}, {80, 80});
        KorvelElement arrow = KorvelElement::newArrow({x + 50, y + 60}, {x + 40, y + 5000});
        arrow.startBinding = ElementBinding{shape.id, 0, 4};
        arrow.endBinding = ElementBinding{target.id, 0, 4};
        selection.insert(shape.id);
        elements << shape << target << arrow;
    }
    for (int i = elements.size(); i < total; ++i)
        elements << KorvelElement::newRectangle({(i % 100) * 150.0, 20000 + (i / 100) * 150.0}, {100, 60});
    scene.setElements(elements);
    appState.setSelectedElementIds(selection);
}

// The drawing in a window's canvas at full-HD size, fitted to the view, with
// the grid on: the user drags with the select tool and sees every step.
struct Window {
    Window()
    {
        appState.setGridEnabled(true);
        buildDrawing(scene, appState, 1000, 10000);
        view.resize(1920, 1080);
        view.fitToView();
        view.render(&target);
    }
    void mouse(QEvent::Type type, QPointF at)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QApplication::sendEvent(&view, &event);
    }

    Scene scene;
    AppState appState;
    History history;
    CanvasView view{scene, appState, history};
    QImage target{QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied};
};

double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// One pointer step of the drag: the tool's move of the shapes and their
// arrows (the model), then the canvas's redraw of the frame.
void BM_DragSelectionWithBoundArrows(benchmark::State& state)
{
    static Window w;
    // The middle of the first selected shape where it is now: earlier runs
    // moved it.
    const KorvelElement& grabbed = w.scene.elements().first();
    QPointF at = w.view.worldToScreen({grabbed.x + grabbed.width / 2, grabbed.y + grabbed.height / 2});
    w.mouse(QEvent::MouseButtonPress, at);
    if (w.appState.selectedElementIds().size() != 1000) {
        state.SkipWithError("the press did not keep the selection");
        return;
    }
    double model = 0, redraw = 0;
    int step = 0;
    for (auto _ : state) {
        at += ++step % 2 ? QPointF(3, 2) : QPointF(-2, -1);
        model += millisecondsOf([&] { w.mouse(QEvent::MouseMove, at); });
        redraw += millisecondsOf([&] { w.view.render(&w.target); });
    }
    w.mouse(QEvent::MouseButtonRelease, at);
    w.view.render(&w.target);
    state.counters["model_ms"] = model / double(state.iterations());
    state.counters["redraw_ms"] = redraw / double(state.iterations());
}
BENCHMARK(BM_DragSelectionWithBoundArrows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvel::runBenchmarks<QApplication>(argc, argv);
}
