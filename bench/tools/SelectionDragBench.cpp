#include "document/Scene.h"
#include "editor/AppState.h"
#include "tools/SelectionTool.h"

#include <QCoreApplication>
#include <QSet>
#include <benchmark/benchmark.h>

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

void BM_DragSelectionWithBoundArrows(benchmark::State& state)
{
    Scene scene;
    AppState appState;
    buildDrawing(scene, appState, 1000, 10000);
    SelectionTool tool;
    tool.mouseDown({50, 30}, scene, appState);
    if (!std::holds_alternative<SelectionTool::Dragging>(tool.mode())) {
        state.SkipWithError("the press did not start a move");
        return;
    }
    double step = 0;
    for (auto _ : state) {
        step += 1;
        tool.mouseDragged({50 + step, 30 + step / 2}, scene, appState);
    }
    tool.mouseUp({50 + step, 30}, scene, appState);
    benchmark::DoNotOptimize(scene.elements().constData());
}
BENCHMARK(BM_DragSelectionWithBoundArrows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
