#include "support/DrawingGenerator.h"

#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "editor/FileDialogs.h"
#include "render/SVGExporter.h"
#include "ui/CanvasScreen.h"
#include "ui/MinimapView.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace korvel;

namespace {

const QSize kScreen(1920, 1080);

struct NoDialogs final : FileDialogs {
    std::optional<QString> askSaveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> askOpenFile(const FileDialogRequest&) override { return std::nullopt; }
};

// A window's canvas at full-HD size showing the whole generated drawing,
// painting into an image as it would onto the screen; with the bars, the
// whole canvas screen is painted: canvas, shadows, bars and minimap.
struct Canvas {
    Canvas(int count, bool bars)
        : screen(bars ? std::make_unique<CanvasScreen>(scene, appState, history, dialogs) : nullptr)
        , standalone(bars ? nullptr : std::make_unique<CanvasView>(scene, appState, history))
        , view(bars ? *screen->canvas() : *standalone)
    {
        drawing = bench::generateDrawing(count);
        appState.setGridEnabled(true);
        appState.images().replaceAll(drawing.files);
        scene.setElements(drawing.elements);
        if (screen) {
            screen->resize(kScreen);
            // Lays the bars out as showing the window would.
            for (QLayout* layout : screen->findChildren<QLayout*>())
                layout->activate();
        } else
            view.resize(kScreen);
        view.fitToView();
        frame();
    }
    void frame()
    {
        if (screen)
            screen->render(&target);
        else
            view.render(&target);
        for (const QRect& r : view.elementLayer().lastDrawnRegion())
            drawnPixels += qint64(r.width()) * r.height();
        ++frames;
    }
    // The share of the picture drawn afresh per frame since the last call.
    double drawnShare()
    {
        const double share = frames ? double(drawnPixels) / frames / (kScreen.width() * kScreen.height()) : 0;
        drawnPixels = 0;
        frames = 0;
        return share;
    }
    void mouse(QEvent::Type type, QPointF at)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QApplication::sendEvent(&view, &event);
    }

    bench::GeneratedDrawing drawing;
    Scene scene;
    AppState appState;
    History history;
    NoDialogs dialogs;
    std::unique_ptr<CanvasScreen> screen;
    std::unique_ptr<CanvasView> standalone;
    CanvasView& view;
    QImage target{kScreen, QImage::Format_ARGB32_Premultiplied};
    qint64 drawnPixels = 0;
    qint64 frames = 0;
};

Canvas& canvas(int count, bool bars = false)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Canvas>> made;
    auto& slot = made[{count, bars}];
    if (!slot)
        slot = std::make_unique<Canvas>(count, bars);
    slot->appState.setActiveTool(ToolType::select);
    slot->appState.clearSelection();
    slot->frame();
    slot->drawnShare();
    return *slot;
}

// A selection change repaints the overlay over the kept picture.
void BM_OverlayOnlyFrame(benchmark::State& state)
{
    Canvas& c = canvas(int(state.range(0)));
    const QSet<QString> one{c.drawing.elements[state.range(0) / 2].id};
    bool selected = false;
    for (auto _ : state) {
        selected = !selected;
        c.appState.setSelectedElementIds(selected ? one : QSet<QString>());
        c.frame();
    }
    state.counters["drawnShare"] = c.drawnShare();
}
BENCHMARK(BM_OverlayOnlyFrame)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One pointer step of moving one element with the select tool; the second
// argument adds the floating bars.
void BM_OneElementDragFrame(benchmark::State& state)
{
    Canvas& c = canvas(int(state.range(0)), state.range(1) != 0);
    // The middle of a shape: the select tool takes the top one there.
    qsizetype index = state.range(0) / 3;
    while (c.drawing.elements[index].type != ElementType::rectangle || c.drawing.elements[index].angle != 0)
        ++index;
    const KorvelElement& target = c.drawing.elements[index];
    QPointF at = c.view.worldToScreen({target.x + target.width / 2, target.y + target.height / 2});
    c.mouse(QEvent::MouseButtonPress, at);
    if (c.appState.selectedElementIds().size() != 1) {
        state.SkipWithError("the press did not take one element");
        return;
    }
    c.frame();
    int step = 0;
    for (auto _ : state) {
        at += QPointF(++step % 2 ? 3 : -2, 1);
        c.mouse(QEvent::MouseMove, at);
        c.frame();
    }
    c.mouse(QEvent::MouseButtonRelease, at);
    state.counters["drawnShare"] = c.drawnShare();
}
BENCHMARK(BM_OneElementDragFrame)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({50000, 0})
    ->Unit(benchmark::kMillisecond);

// One pointer step of panning with the hand tool; the second argument adds
// the floating bars.
void BM_PanStep(benchmark::State& state)
{
    Canvas& c = canvas(int(state.range(0)), state.range(1) != 0);
    c.appState.setActiveTool(ToolType::hand);
    QPointF at(960, 540);
    c.mouse(QEvent::MouseButtonPress, at);
    int step = 0;
    for (auto _ : state) {
        at += ++step % 2 ? QPointF(9, 4) : QPointF(-8, -4);
        c.mouse(QEvent::MouseMove, at);
        c.frame();
    }
    c.mouse(QEvent::MouseButtonRelease, at);
    state.counters["drawnShare"] = c.drawnShare();
}
BENCHMARK(BM_PanStep)->Args({10000, 0})->Args({10000, 1})->Args({50000, 0})->Unit(benchmark::kMillisecond);

// The minimap after one element of the drawing moved: the scene change and
// the repaint of every box.
// The minimap of the generated drawing at its size in the panel, painted once.
struct Minimap {
    explicit Minimap(int count)
    {
        scene.setElements(bench::generateDrawing(count).elements);
        view.resize(164, 100);
        frame();
    }
    void frame() { view.render(&target); }

    Scene scene;
    AppState appState;
    MinimapView view{scene, appState};
    QImage target{QSize(164, 100), QImage::Format_ARGB32_Premultiplied};
};

void BM_MinimapAfterOneElementChange(benchmark::State& state)
{
    Minimap m(int(state.range(0)));
    const qsizetype index = m.scene.elements().size() / 2;
    int step = 0;
    for (auto _ : state) {
        const double dx = ++step % 2 ? 7 : -7;
        m.scene.mutateElement(index, [dx](KorvelElement& e) { e.x += dx; });
        m.frame();
    }
}
BENCHMARK(BM_MinimapAfterOneElementChange)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The minimap during a pan: the kept boxes move, nothing is repainted.
void BM_MinimapPanStep(benchmark::State& state)
{
    Minimap m(int(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        m.appState.setScrollX(m.appState.scrollX() + (++step % 2 ? 9 : -8));
        m.frame();
    }
}
BENCHMARK(BM_MinimapPanStep)->Arg(10000)->Unit(benchmark::kMillisecond);

// A zoom step redraws the whole picture.
void BM_FullRender(benchmark::State& state)
{
    Canvas& c = canvas(int(state.range(0)));
    const double zoom = c.appState.zoom();
    bool nudged = false;
    for (auto _ : state) {
        nudged = !nudged;
        c.appState.setZoom(nudged ? zoom * 1.001 : zoom);
        c.frame();
    }
    c.appState.setZoom(zoom);
    state.counters["drawnShare"] = c.drawnShare();
}
BENCHMARK(BM_FullRender)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same drawing written as SVG and drawn at the same size by rsvg-convert,
// for comparison with the full redraw above.
void BM_RsvgConvertSameDrawing(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (program.isEmpty()) {
        state.SkipWithError("rsvg-convert is not installed");
        return;
    }
    const bench::GeneratedDrawing drawing = bench::generateDrawing(int(state.range(0)));
    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("drawing.svg"));
    QFile file(svg);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the SVG");
        return;
    }
    file.write(SVGExporter::exportImage(drawing.elements, 20).toUtf8());
    file.close();
    const QStringList arguments{QStringLiteral("-w"), QString::number(kScreen.width()), QStringLiteral("-h"),
        QString::number(kScreen.height()), QStringLiteral("-a"), QStringLiteral("-o"),
        folder.filePath(QStringLiteral("drawing.png")), svg};
    for (auto _ : state) {
        if (QProcess::execute(program, arguments) != 0) {
            state.SkipWithError("rsvg-convert failed");
            return;
        }
    }
}
BENCHMARK(BM_RsvgConvertSameDrawing)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
