/*
 * Times writing a document to bytes and reading it back, as two separate benchmarks. The argument
 * picks the input: a positive one is the element count of a mixed drawing, and 0 picks a small
 * drawing that carries one large embedded file. The input is built once before the loop, and the
 * throughput is reckoned from the size of the written bytes in both directions.
 */
#include "support/BenchMain.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

// A drawing of every element kind, laid out on a grid, with fixed seeds.
KorvelFile generatedDocument(int count)
{
    // Used just for the heights of free-hand points; everything else follows from the index.
    QRandomGenerator random(42);
    KorvelFile file;
    file.elements.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Rows of 200, 60 apart: element 450 is in column 50 of row 2, at (3000, 120).
        const QPointF at((i % 200) * 60.0, (i / 200) * 60.0);
        KorvelElement e;
        switch (i % 6) {
        case 0: e = KorvelElement::newRectangle(at, QSizeF(40, 30)); break;
        case 1: e = KorvelElement::newEllipse(at, QSizeF(35, 25)); break;
        case 2: e = KorvelElement::newDiamond(at, QSizeF(30, 30)); break;
        case 3: e = KorvelElement::newArrow(at, at + QPointF(45, 20)); break;
        case 4: e = KorvelElement::newText(at, QStringLiteral("Label %1").arg(i)); break;
        case 5: {
            e = KorvelElement::make(ElementType::freedraw, at.x(), at.y(), 40, 40);
            FreeDrawData data;
            // x runs from 0 to 23 * 1.7 = 39.1 and y stays below 40, so the points fit the 40 by
            // 40 box given above.
            for (int p = 0; p < 24; ++p)
                data.points.append(ElementPoint{p * 1.7, random.bounded(40.0)});
            e.freeDrawData = data;
            break;
        }
        }
        // Kind and fill style repeat together every 12 elements. As 6 and 4 share a factor, not
        // every pair occurs: rectangles, at 0, 6, 12 and so on, get just styles 0 and 2.
        e.fillStyle = allFillStyles()[i % 4];
        e.backgroundColor = QStringLiteral("#a5d8ff");
        file.elements.append(e);
    }
    return file;
}

// The size asked for is that of the base64 text, which turns 3 bytes into 4 characters: 40,000,000
// characters come from 30,000,000 bytes.
KorvelFile documentWithImage(qsizetype bytes)
{
    // Left uninitialized because the loop below sets every byte. The pattern is no real PNG, and
    // no element of the drawing refers to it.
    QByteArray payload(bytes * 3 / 4, Qt::Uninitialized);
    for (qsizetype i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 131 + (i >> 7));
    KorvelFile file = generatedDocument(10);
    FileMap files;
    files.insert("IMAGE", BinaryFileData{"IMAGE", "image/png",
                                         "data:image/png;base64," + QString::fromLatin1(payload.toBase64()), 1.7e12});
    file.files = files;
    return file;
}

void BM_WriteDocument(benchmark::State& state)
{
    const KorvelFile file = state.range(0) > 0 ? generatedDocument(int(state.range(0))) : documentWithImage(40'000'000);
    qsizetype size = 0;
    for (auto _ : state) {
        auto bytes = DocumentWriter::write(file);
        // Needs a successful write, as the result is used without a check. The input never
        // changes, so the last size stands for every pass.
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_ReadDocument(benchmark::State& state)
{
    const KorvelFile file = state.range(0) > 0 ? generatedDocument(int(state.range(0))) : documentWithImage(40'000'000);
    // Written outside the loop, so that only the reading is timed.
    const QByteArray bytes = *DocumentWriter::write(file);
    for (auto _ : state) {
        auto read = DocumentReader::read(bytes);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Element counts; 0 is the document holding one 40 MB image.
BENCHMARK(BM_WriteDocument)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocument)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvel::runBenchmarks<QGuiApplication>(argc, argv);
}
