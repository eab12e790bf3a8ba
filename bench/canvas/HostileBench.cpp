/*
 * Measures what four kinds of hostile drawing cost in time and peak memory, first opened from
 * document bytes up to a painted frame, then exported as PNG. Both benchmarks prepare their input
 * before the loop, and each pass empties the shared render cache and resets the peak before the
 * real work. The peak is read from Linux's /proc and covers the whole process, input included, not
 * just the growth during the pass.
 */
#include "support/BenchMain.h"
#include "support/HostileDrawings.h"

#include "canvas/ElementLayer.h"
#include "canvas/ViewTransform.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "render/ElementExtent.h"
#include "render/PNGExporter.h"
#include "render/RenderCache.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

const QSize kScreen(1920, 1080);

// The peak of resident memory since the last reset, in megabytes.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // A peak that cannot be read is returned as -1 and shows up as that in the peakMB counter.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // From a line such as "VmHWM:   204800 kB" the six characters of the key are dropped, and the
    // first word left, 204800, is divided by 1024 to give 200.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Lets the next peak be measured from the memory in use now.
void resetPeak()
{
    // If this file does not open, nothing is reset and the next peak still covers earlier work.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray documentOf(bench::Hostile kind)
{
    KorvelFile file;
    file.elements = bench::hostileDrawing(kind);
    // A failed write gives an empty array, which documentMB then shows as 0.
    return DocumentWriter::write(file).value_or(QByteArray());
}

// Reading the document and painting the canvas's first frame, fitted to
// the drawing, at full-HD size with the grid on.
void BM_HostileOpenToFirstFrame(benchmark::State& state)
{
    const auto kind = bench::Hostile(state.range(0));
    state.SetLabel(bench::hostileName(kind));
    // Made before the loop, so generating and writing the drawing is not timed. The bytes stay in
    // memory and count towards the peak.
    const QByteArray bytes = documentOf(kind);
    state.counters["documentMB"] = double(bytes.size()) / (1 << 20);
    double peak = 0;
    for (auto _ : state) {
        // The cache is emptied before the reset, so that memory it returns to the system is not
        // part of the new peak. Both steps fall within the timed pass.
        RenderCache::shared().clear();
        resetPeak();
        const std::optional<KorvelFile> file = DocumentReader::read(bytes);
        if (!file) {
            state.SkipWithError("the document does not read");
            return;
        }
        Scene scene;
        ImageStore images;
        scene.setElements(file->elements);
        ElementLayer layer(scene);
        ElementLayer::Setting setting;
        setting.size = kScreen;
        setting.grid = true;
        // There is no box when nothing is drawn; an empty rectangle is fitted then.
        const auto box = ElementExtent::drawnUnion(scene.nonDeletedElements());
        setting.transform = ViewTransform::fitting(box.value_or(QRectF()), kScreen);
        layer.update(images, setting);
        benchmark::DoNotOptimize(layer.image().constBits());
        // Overwritten in each pass, so with more than one iteration the counter would show the
        // last pass, not the highest.
        peak = peakMegabytes();
    }
    state.counters["peakMB"] = peak;
    RenderCache::shared().clear();
}
// DenseRange includes both ends, so this runs kinds 0, 1, 2 and 3. A single iteration gives each
// one pass that starts with an empty cache.
BENCHMARK(BM_HostileOpenToFirstFrame)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The PNG export at scale 2 with padding 20, as the File menu makes it.
void BM_HostileExportPNG(benchmark::State& state)
{
    const auto kind = bench::Hostile(state.range(0));
    state.SetLabel(bench::hostileName(kind));
    // The export takes the element list directly, so unlike the benchmark above no document is
    // written or read here.
    const QList<KorvelElement> elements = bench::hostileDrawing(kind);
    double peak = 0;
    qint64 size = 0;
    for (auto _ : state) {
        RenderCache::shared().clear();
        resetPeak();
        const auto png = PNGExporter::exportImage(elements, 2, 20, Qt::white, nullptr);
        if (!png) {
            state.SkipWithError("the export gave nothing");
            return;
        }
        size = png->size();
        peak = peakMegabytes();
    }
    state.counters["peakMB"] = peak;
    state.counters["pngMB"] = double(size) / (1 << 20);
    // Leaves no cached drawing in memory for the benchmark that runs next.
    RenderCache::shared().clear();
}
BENCHMARK(BM_HostileExportPNG)->DenseRange(0, 3)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvel::runBenchmarks<QApplication>(argc, argv);
}
