#include "support/BenchMain.h"
#include "support/DrawingGenerator.h"
#include "support/PeakMemory.h"
#include "support/RoughSvg.h"

#include "canvas/CanvasView.h"
#include "document/DocumentWriter.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/DocumentFile.h"
#include "editor/History.h"
#include "editor/FileDialogs.h"
#include "render/RenderCache.h"
#include "render/SVGExporter.h"
#include "tools/SelectionTool.h"
#include "ui/CanvasScreen.h"
#include "ui/MinimapView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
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
    Canvas(bench::GeneratedDrawing generated, bool bars)
        : drawing(std::move(generated))
        , screen(bars ? std::make_unique<CanvasScreen>(scene, appState, history, dialogs) : nullptr)
        , standalone(bars ? nullptr : std::make_unique<CanvasView>(scene, appState, history))
        , view(bars ? *screen->canvas() : *standalone)
    {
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
        countDrawn();
    }
    void countDrawn()
    {
        for (const QRect& r : view.elementLayer().lastDrawnRegion())
            drawnPixels += qint64(r.width()) * r.height();
        ++frames;
    }
    // The window the canvas is shown in.
    QWidget& window() { return screen ? static_cast<QWidget&>(*screen) : view; }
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
        slot = std::make_unique<Canvas>(bench::generateDrawing(count), bars);
    slot->appState.setActiveTool(ToolType::select);
    slot->appState.clearSelection();
    slot->frame();
    slot->drawnShare();
    return *slot;
}

// Counts the pixels a widget is asked to paint.
class PaintedPixels : public QObject {
public:
    explicit PaintedPixels(QWidget& widget)
        : m_widget(widget)
    {
        widget.installEventFilter(this);
    }
    ~PaintedPixels() override { m_widget.removeEventFilter(this); }
    qint64 pixels = 0;
    qint64 paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(r.width()) * r.height();
            ++paints;
        }
        return false;
    }

private:
    QWidget& m_widget;
};

// A selection change shown as on screen: the canvas is a shown window and
// repaints what it asked for into its backing store.
void BM_OverlayOnlyFrame(benchmark::State& state)
{
    Canvas& c = canvas(int(state.range(0)));
    c.view.show();
    QCoreApplication::processEvents();
    const QSet<QString> one{c.drawing.elements[state.range(0) / 2].id};
    PaintedPixels painted(c.view);
    bool selected = false;
    for (auto _ : state) {
        selected = !selected;
        c.appState.setSelectedElementIds(selected ? one : QSet<QString>());
        QCoreApplication::sendPostedEvents();
    }
    if (painted.paints < state.iterations())
        state.SkipWithError("the canvas did not repaint for every change");
    state.counters["paintedShare"]
        = double(painted.pixels) / double(std::max<qint64>(1, painted.paints)) / (kScreen.width() * kScreen.height());
    c.view.hide();
}
BENCHMARK(BM_OverlayOnlyFrame)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One pointer step of moving one element with the select tool; the second
// argument adds the floating bars.
void BM_OneElementDragFrame(benchmark::State& state)
{
    Canvas& c = canvas(int(state.range(0)), state.range(1) != 0);
    // The middle of a shape where it is now (earlier runs moved it) that
    // nothing covers there: the select tool takes the top one.
    const QList<KorvelElement>& elements = c.scene.elements();
    const auto centre = [&](qsizetype i) {
        const KorvelElement& e = elements[i];
        return QPointF(e.x + e.width / 2, e.y + e.height / 2);
    };
    qsizetype index = state.range(0) / 3;
    while (elements[index].type != ElementType::rectangle || elements[index].angle != 0
        || SelectionTool::hitTestScene(centre(index), c.scene) != index)
        ++index;
    const KorvelElement& target = elements[index];
    QPointF at = c.view.worldToScreen(centre(index));
    c.mouse(QEvent::MouseButtonPress, at);
    if (c.appState.selectedElementIds() != QSet<QString>{target.id}) {
        state.SkipWithError("the press did not take the shape");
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

// Steps of panning with the hand tool as a shown window takes them: each
// pointer move scrolls the pixels the window holds, and the paint that the
// event loop runs next draws the strips it uncovered. Every step must paint
// the canvas exactly once, or it is not the step being timed.
void panShownCanvas(benchmark::State& state, Canvas& c)
{
    QWidget& window = c.window();
    window.show();
    QCoreApplication::processEvents();
    c.appState.setActiveTool(ToolType::hand);
    QPointF at(960, 540);
    c.mouse(QEvent::MouseButtonPress, at);
    const auto paintPending = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); };
    paintPending();
    c.drawnShare();
    PaintedPixels painted(c.view);
    int step = 0;
    for (auto _ : state) {
        at += ++step % 2 ? QPointF(9, 4) : QPointF(-8, -4);
        c.mouse(QEvent::MouseMove, at);
        paintPending();
        c.countDrawn();
    }
    c.mouse(QEvent::MouseButtonRelease, at);
    window.hide();
    if (painted.paints != state.iterations())
        state.SkipWithError("a step did not paint the canvas exactly once");
    state.counters["drawnShare"] = c.drawnShare();
    state.counters["paintedShare"]
        = double(painted.pixels) / double(std::max<qint64>(1, painted.paints)) / (kScreen.width() * kScreen.height());
}

// One pointer step of panning with the hand tool; the second argument adds
// the floating bars.
void BM_PanStep(benchmark::State& state)
{
    panShownCanvas(state, canvas(int(state.range(0)), state.range(1) != 0));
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
    // Its panel leaves every pixel to it: no background is painted under
    // it, here either.
    void frame() { view.render(&target, {}, {}, QWidget::DrawChildren); }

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

double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The full redraw of the fitted 10k drawing against rsvg-convert drawing the
// same view at the same size, timed in turns: from the product's own SVG
// export, and from an SVG of the very picture the canvas draws (rough
// outlines, hachures, per-shape opacity). The ratios say how many times
// faster the canvas is.
void BM_FullRenderAgainstRsvgConvert(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (program.isEmpty()) {
        state.SkipWithError("rsvg-convert is not installed (librsvg2-bin)");
        return;
    }
    Canvas& c = canvas(int(state.range(0)));
    QTemporaryDir folder;
    const QRectF world(c.view.screenToWorld({0, 0}), c.view.screenToWorld(QPointF(kScreen.width(), kScreen.height())));
    const std::map<QString, QString> svgs{
        {QStringLiteral("product.svg"), SVGExporter::exportImage(c.drawing.elements, 20)},
        {QStringLiteral("rough.svg"), bench::RoughSvg::of(c.drawing.elements, c.drawing.files, world, kScreen)}};
    for (const auto& [name, text] : svgs) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
            state.SkipWithError("cannot write the SVG");
            return;
        }
    }
    const auto rsvg = [&](const QString& name) {
        const QStringList arguments{QStringLiteral("-w"), QString::number(kScreen.width()), QStringLiteral("-h"),
            QString::number(kScreen.height()), QStringLiteral("-a"), QStringLiteral("-o"),
            folder.filePath(QStringLiteral("out.png")), folder.filePath(name)};
        return millisecondsOf([&] {
            if (QProcess::execute(program, arguments) != 0)
                qFatal("rsvg-convert failed on %s", qPrintable(name));
        });
    };
    const double zoom = c.appState.zoom();
    bool nudged = false;
    double ours = 0, product = 0, rough = 0;
    for (auto _ : state) {
        // Our frame is short beside a process: a few of them per turn.
        constexpr int frames = 5;
        ours += millisecondsOf([&] {
            for (int i = 0; i < frames; ++i) {
                nudged = !nudged;
                c.appState.setZoom(nudged ? zoom * 1.001 : zoom);
                c.frame();
            }
        }) / frames;
        product += rsvg(QStringLiteral("product.svg"));
        rough += rsvg(QStringLiteral("rough.svg"));
    }
    c.appState.setZoom(zoom);
    const double n = double(state.iterations());
    state.counters["frame_ms"] = ours / n;
    state.counters["rsvg_product_svg_ms"] = product / n;
    state.counters["rsvg_same_picture_ms"] = rough / n;
    state.counters["x_faster_than_product_svg"] = product / ours;
    state.counters["x_faster_than_same_picture"] = rough / ours;
}
BENCHMARK(BM_FullRenderAgainstRsvgConvert)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// A generated drawing opened as a user opens a file into a window: the file
// read, the drawing put in place, the view fitted and the first frame
// painted, with the peak of memory it took. The window is there and has
// painted its empty canvas before the file is opened, as it is for a user:
// its backing store (the target image here) and the canvas's kept picture
// of the frame exist whatever is opened, so the peak counts only what the
// drawing itself costs.
void BM_OpenToFirstPaintedFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("drawing.korvel"));
    {
        const bench::GeneratedDrawing drawing = bench::generateDrawing(count);
        KorvelFile document;
        document.elements = drawing.elements;
        document.files = drawing.files;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(DocumentWriter::write(document).value_or(QByteArray())) <= 0) {
            state.SkipWithError("cannot write the document");
            return;
        }
    }
    double peakGrowth = 0;
    for (auto _ : state) {
        RenderCache::shared().clear();
        Scene scene;
        AppState appState;
        History history;
        appState.setGridEnabled(true);
        CanvasView view(scene, appState, history);
        view.resize(kScreen);
        QImage target(kScreen, QImage::Format_ARGB32_Premultiplied);
        view.render(&target);
        const double before = bench::PeakMemory::reset();
        const double ms = millisecondsOf([&] {
            {
                // The read document is gone by the time the window paints.
                FileResult result;
                const auto document = DocumentFile::read(path, result);
                if (!document)
                    qFatal("the generated document does not read");
                appState.replaceDrawing(scene, document->elements, document->files);
            }
            view.fitToView();
            view.render(&target);
        });
        state.SetIterationTime(ms / 1000);
        peakGrowth = std::max(peakGrowth, bench::PeakMemory::megabytes() - before);
    }
    RenderCache::shared().clear();
    state.counters["peakMB"] = peakGrowth;
    state.counters["KB_per_element"] = peakGrowth * 1024 / count;
}
BENCHMARK(BM_OpenToFirstPaintedFrame)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Three rectangles seen from far out (zoom 0.164) with the grid on: the
// frame is nearly all grid. Argument 0 pans a step, 1 redraws everything.
void BM_ThreeRectanglesZoomedOut(benchmark::State& state)
{
    bench::GeneratedDrawing three;
    for (int i = 0; i < 3; ++i) {
        KorvelElement e = KorvelElement::newRectangle({i * 300.0, 0}, {200, 120});
        e.seed = 11 + i;
        three.elements.append(e);
    }
    Canvas c(three, false);
    c.appState.setZoom(0.164);
    c.frame();
    if (state.range(0) == 0) {
        panShownCanvas(state, c);
        state.SetLabel("pan step");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        c.appState.setZoom(++step % 2 ? 0.164 * 1.001 : 0.164);
        c.frame();
    }
    state.counters["drawnShare"] = c.drawnShare();
    state.SetLabel("full frame");
}
BENCHMARK(BM_ThreeRectanglesZoomedOut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvel::runBenchmarks<QApplication>(argc, argv);
}
