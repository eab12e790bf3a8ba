/*
 * Times the renderer and the exporters on generated drawings: cold and warm frames, drawing by
 * kind of element, and PNG and SVG export. Drawings and their image stores are made on first use
 * for a count and kept until the program ends, so the benchmarks share them. The process-wide
 * RenderCache also outlives a benchmark, so the frame benchmarks clear or fill it to suit what
 * they measure. Passes before the timing loops put that state in place.
 */
#include "support/BenchMain.h"
#include "document/DocumentWriter.h"
#include "render/ElementExtent.h"
#include "render/ElementRenderer.h"
#include "render/PNGExporter.h"
#include "render/RenderCache.h"
#include "render/SVGExporter.h"
#include "render/SceneRenderer.h"
#include "render/StrokePen.h"

#include "support/DrawingGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <map>

namespace korvel {
namespace {

const QSize kFrame(1920, 1080);

const bench::GeneratedDrawing& drawing(int count)
{
    // A std::map leaves its nodes where they are when others are added, so the references returned
    // here, and the element pointers kept in Drawn, stay valid after another count is generated.
    static std::map<int, bench::GeneratedDrawing> drawings;
    auto found = drawings.find(count);
    if (found == drawings.end())
        found = drawings.emplace(count, bench::generateDrawing(count)).first;
    return found->second;
}

ImageStore& imagesOf(int count)
{
    static std::map<int, std::unique_ptr<ImageStore>> stores;
    auto& store = stores[count];
    if (!store) {
        store = std::make_unique<ImageStore>();
        store->replaceAll(drawing(count).files);
    }
    return *store;
}

// The whole drawing fitted into a full-HD frame.
QTransform fitTransform(const QRectF& area)
{
    // The smaller ratio makes both sides fit. For 10,000 elements the area is 3360 by 2400, the
    // ratios are 0.571 and 0.45, and the drawing covers 1512 by 1080 pixels.
    const double zoom = std::min(kFrame.width() / area.width(), kFrame.height() / area.height());
    // QTransform products apply the left factor first: the area's corner moves to the origin,
    // where the scale leaves it.
    return QTransform::fromTranslate(-area.left(), -area.top()) * QTransform::fromScale(zoom, zoom);
}

void drawFrame(QImage& frame, int count)
{
    // A new QImage holds uninitialised pixels and a reused one the last frame, so the fill comes
    // before the drawing.
    frame.fill(Qt::white);
    SceneRenderer::render(frame, drawing(count).elements, fitTransform(drawing(count).area), &imagesOf(count));
}

// Each element's outline kept as a painter path and stroked with its pen,
// one element at a time: what the warm frame is measured against.
class OutlineStrokes {
public:
    explicit OutlineStrokes(int count)
        : m_fit(fitTransform(drawing(count).area))
    {
        for (const KorvelElement& e : drawing(count).elements) {
            const auto shape = RenderCache::shared().shape(e);
            m_outlines.push_back({shape->outline(),
                StrokePen::make(ElementRenderer::colorFromHex(e.strokeColor), e.strokeWidth,
                    StrokePen::dashLengths(e.strokeStyle, e.strokeWidth)),
                ElementRenderer::rotation(e) * m_fit});
        }
    }
    void draw(QImage& frame) const
    {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Outline& o : m_outlines) {
            // setTransform replaces the previous element's transform, which is why the stored one
            // already has the fit multiplied in after the rotation.
            painter.setTransform(o.transform);
            painter.strokePath(o.path, o.pen);
        }
    }

private:
    struct Outline {
        QPainterPath path;
        QPen pen;
        QTransform transform;
    };
    QTransform m_fit;
    std::vector<Outline> m_outlines;
};

double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void BM_FrameCold(benchmark::State& state)
{
    const int count = int(state.range(0));
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    // Generates the drawing and fills its image store before the loop, so that an iteration pays
    // only for the cleared RenderCache, including the clearing itself.
    drawFrame(frame, count);
    for (auto _ : state) {
        RenderCache::shared().clear();
        drawFrame(frame, count);
    }
}

// Frames after the first few: shapes made, and elements kept as pictures
// from the second frame they look the same in.
void warmUp(QImage& frame, int count)
{
    for (int i = 0; i < 3; ++i)
        drawFrame(frame, count);
}

void BM_FrameWarm(benchmark::State& state)
{
    const int count = int(state.range(0));
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    warmUp(frame, count);
    for (auto _ : state)
        drawFrame(frame, count);
}

// The warm frame and the one-by-one outline strokes, timed in turns so that
// both see the same machine; the ratio is reported as a counter.
void BM_WarmFrameAgainstOutlineStrokes(benchmark::State& state)
{
    const int count = int(state.range(0));
    const OutlineStrokes outlines(count);
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    warmUp(frame, count);
    outlines.draw(frame);
    double frameTotal = 0, outlineTotal = 0;
    for (auto _ : state) {
        frameTotal += millisecondsOf([&] { drawFrame(frame, count); });
        outlineTotal += millisecondsOf([&] { outlines.draw(frame); });
    }
    state.counters["frame_ms"] = frameTotal / double(state.iterations());
    state.counters["outlines_ms"] = outlineTotal / double(state.iterations());
    // Above 1 the frame is quicker: ten iterations totalling 400 ms of frames and 1000 ms of
    // strokes report 40, 100 and 2.5.
    state.counters["speedup"] = outlineTotal / frameTotal;
}

// The drawing's elements of one kind (for closed shapes, of one fill) and,
// unless 0, one stroke width, drawn one after another on this thread at the
// fitted zoom from made shapes: what each costs per element (seconds).
enum class Kind { solid, hachure, crossHatch, dots, unfilled, line, arrow, freedraw, text, image };
// Indexed by Kind's value, so the names keep the enumerators' order; the registrations' numeric
// arguments count the same way.
const char* const kKindNames[]
    = {"solid", "hachure", "crossHatch", "dots", "unfilled", "line", "arrow", "freedraw", "text", "image"};

Kind kindOf(const KorvelElement& e)
{
    switch (e.type) {
    case ElementType::rectangle:
    case ElementType::diamond:
    case ElementType::ellipse:
        if (e.backgroundColor == QLatin1String("transparent"))
            return Kind::unfilled;
        // The fill style's number is the index, so this list has to follow the order in which
        // FillStyle declares its values; a fifth value would read past the end.
        return std::array{Kind::solid, Kind::hachure, Kind::crossHatch, Kind::dots}[size_t(e.fillStyle)];
    case ElementType::line:
        return Kind::line;
    case ElementType::arrow:
        return Kind::arrow;
    case ElementType::freedraw:
        return Kind::freedraw;
    case ElementType::text:
        return Kind::text;
    default:
        return Kind::image;
    }
}

struct Drawn {
    // Points into the list held by drawing(), so it stays valid until the program ends.
    const KorvelElement* element;
    std::shared_ptr<const ElementShape> shape;
};

// The drawing's elements of `kind` and, unless 0, stroke `width`, with
// their made shapes.
std::vector<Drawn> drawnOfKind(int count, Kind kind, int width)
{
    std::vector<Drawn> drawn;
    // Comparing widths exactly works because the generator sets them to 1, 2 or 4 and nothing in
    // between.
    for (const KorvelElement& e : drawing(count).elements)
        if (kindOf(e) == kind && (width == 0 || e.strokeWidth == double(width)))
            drawn.push_back({&e, RenderCache::shared().shape(e)});
    return drawn;
}

void reportPerElement(benchmark::State& state, Kind kind, size_t elements)
{
    state.SetLabel(kKindNames[int(kind)]);
    state.counters["elements"] = double(elements);
    // The rate is elements times iterations over the time, and kInvert turns it into seconds per
    // element: 2,000 elements, 10 iterations and 0.1 s give five microseconds.
    state.counters["per_element"] = benchmark::Counter(
        double(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DrawCostByKind(benchmark::State& state)
{
    const int count = 10000;
    const Kind kind = Kind(state.range(0));
    const std::vector<Drawn> drawn = drawnOfKind(count, kind, int(state.range(1)));
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    const QTransform fit = fitTransform(drawing(count).area);
    // The painter is made and ended within a pass, so that is timed; the white fill is not, and
    // later passes paint over earlier ones.
    const auto draw = [&] {
        QPainter painter(&frame);
        painter.setTransform(fit);
        for (const Drawn& d : drawn)
            ElementRenderer::drawElement(*d.element, *d.shape, painter, nullptr);
    };
    draw();
    for (auto _ : state)
        draw();
    reportPerElement(state, kind, drawn.size());
}

// As above, but every element drawn at the fitted zoom into the corner of
// one small picture, which stays in the processor's cache: the rasterizers'
// own work without a full frame's scattered misses, and steadier than it on
// a loaded machine.
void BM_RasterCostByKind(benchmark::State& state)
{
    const int count = 10000;
    const Kind kind = Kind(state.range(0));
    const std::vector<Drawn> drawn = drawnOfKind(count, kind, 0);
    // The fit has no rotation and one scale for both axes, so m11 alone is the zoom, 0.45 for this
    // count.
    const double zoom = fitTransform(drawing(count).area).m11();
    std::vector<QTransform> placed;
    for (const Drawn& d : drawn) {
        // An element without a painted extent gets an empty box at the origin, which keeps
        // `placed` and `drawn` in step by index.
        const QRectF box = ElementExtent::painted(*d.element, *d.shape).value_or(QRectF());
        // Brings the box's corner to the picture's corner. At 0.45 a box of 200 by 150 units
        // covers 90 by 67.5 pixels; the picture holds about 569 units a side and clips the rest.
        placed.push_back(QTransform::fromTranslate(-box.left(), -box.top()) * QTransform::fromScale(zoom, zoom));
    }
    QImage corner(256, 256, QImage::Format_ARGB32_Premultiplied);
    corner.fill(Qt::white);
    const auto draw = [&] {
        QPainter painter(&corner);
        for (size_t i = 0; i < drawn.size(); ++i) {
            painter.setTransform(placed[i]);
            ElementRenderer::drawElement(*drawn[i].element, *drawn[i].shape, painter, nullptr);
        }
    };
    draw();
    for (auto _ : state)
        draw();
    reportPerElement(state, kind, drawn.size());
}

void BM_ExportPng(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PNGExporter::exportImage(drawing(count).elements, 2, 20, Qt::white, &imagesOf(count)));
}

void BM_ExportSvg(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(SVGExporter::exportImage(drawing(count).elements, 20));
}

// Our PNG export of a document, as a whole process, against rsvg-convert
// rendering our own SVG export of it at the same pixel size.
void BM_PngExportAgainstRsvgConvert(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty()) {
        state.SkipWithError("rsvg-convert is not installed (librsvg2-bin)");
        return;
    }
    QTemporaryDir dir;
    KorvelFile file;
    file.elements = drawing(count).elements;
    file.files = drawing(count).files;
    const QString document = dir.filePath(QStringLiteral("drawing.korvel"));
    const QString svg = dir.filePath(QStringLiteral("drawing.svg"));
    {
        // The end of this block destroys both QFiles, which flushes and closes them before the
        // child processes read them.
        QFile out(document);
        out.open(QIODevice::WriteOnly);
        out.write(*DocumentWriter::write(file));
        QFile svgOut(svg);
        svgOut.open(QIODevice::WriteOnly);
        svgOut.write(SVGExporter::exportImage(file.elements, 20).toUtf8());
    }
    const QRectF box = *ElementExtent::drawnUnion(file.elements);
    // Padding of 20 on both sides, then scale 2, cut to a whole pixel: a box 3360.3 wide gives
    // 3400.3, doubled 6800.6, so 6800.
    const QString width = QString::number(std::trunc((box.width() + 40) * 2));
    const QString height = QString::number(std::trunc((box.height() + 40) * 2));
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/korvel_export_png");
    const auto run = [](const QString& program, const QStringList& arguments) {
        return millisecondsOf([&] {
            // execute waits for the process and returns its exit code, or a negative number if it
            // crashed or did not start. A failure ends the whole program, so it cannot pass for a
            // quick run.
            if (QProcess::execute(program, arguments) != 0)
                qFatal("%s failed", qPrintable(program));
        });
    };
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours += run(tool, {document, dir.filePath(QStringLiteral("ours.png"))});
        theirs += run(rsvg, {QStringLiteral("-w"), width, QStringLiteral("-h"), height, QStringLiteral("-o"),
                                dir.filePath(QStringLiteral("rsvg.png")), svg});
    }
    state.counters["korvel_export_ms"] = ours / double(state.iterations());
    state.counters["rsvg_convert_ms"] = theirs / double(state.iterations());
    state.counters["share_of_rsvg"] = ours / theirs;
    state.SetLabel(QStringLiteral("%1 x %2 px").arg(width, height).toStdString());
}

} // namespace
} // namespace korvel

BENCHMARK(korvel::BM_FrameCold)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(korvel::BM_FrameWarm)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(korvel::BM_WarmFrameAgainstOutlineStrokes)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);
// Ten kinds times four widths make 40 runs; width 0 takes a kind's elements whatever their stroke.
BENCHMARK(korvel::BM_DrawCostByKind)->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {0, 1, 2, 4}})->Unit(benchmark::kMillisecond);
// Stops at 7, freedraw, which leaves out text and image.
BENCHMARK(korvel::BM_RasterCostByKind)->DenseRange(0, 7, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(korvel::BM_ExportPng)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(korvel::BM_ExportSvg)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(korvel::BM_PngExportAgainstRsvgConvert)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt reads this while the application is constructed, so it has to be set before
    // runBenchmarks. The processes started for the export comparison inherit it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return korvel::runBenchmarks<QGuiApplication>(argc, argv);
}
