/*
 * Times what happens once a generated diagram has arrived: the reply's bytes are parsed and the
 * resulting elements handed to the controller, which works on the scene, selection and history it
 * was built with. The reply is made once and reused, while the scene and selection are put back
 * before each timed pass. The settings live in a temporary folder and no request is sent from
 * here.
 */
#include "support/BenchMain.h"
#include "support/SteppingClock.h"

#include "support/DrawingGenerator.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "services/AIGenerationController.h"
#include "services/AIService.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace korvel {
namespace {

using bench::SteppingClock;

// A reply of `count` generated shapes, arrows and labels, as the backend sends it.
QByteArray diagramReply(int count)
{
    static const char* kinds[] = {"rectangle", "diamond", "ellipse", "arrow", "line", "text"};
    QJsonArray elements;
    for (int i = 0; i < count; ++i) {
        // Lays the elements out in rows of 25, with gaps of 40 across and 60 down. Element 27 is
        // an arrow (27 % 6 = 3) at x = 2 * 180 = 360 and y = 1 * 140.
        elements.append(QJsonObject{{"type", kinds[i % 6]},
                                    {"x", (i % 25) * 180},
                                    {"y", (i / 25) * 140},
                                    {"width", 140},
                                    {"height", 80},
                                    {"strokeColor", "#1e1e1e"},
                                    {"backgroundColor", "#a5d8ff"},
                                    {"text", QStringLiteral("Step %1").arg(i)}});
    }
    return QJsonDocument(QJsonObject{{"elements", elements}, {"usage", QJsonObject{{"remaining", 9}, {"limit", 10}}}})
        .toJson(QJsonDocument::Compact);
}

// Parse a 500-element reply, place it below a 10k-element drawing, select
// and frame it and record the undo step: the work a generation's reply
// costs on the main thread.
void BM_PlaceReplyIntoLargeDrawing(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("korvel.ai.info=false"));
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    AppState appState{Preferences(&settings)};
    SteppingClock clock;
    Scene scene;
    History history(clock);
    QNetworkAccessManager network;
    AIFeatures features(network);
    AIGenerationController controller(appState, scene, history, features, [] { return QSizeF(1440, 900); });
    const QList<KorvelElement> drawing = bench::generateDrawing(int(state.range(0))).elements;
    const QByteArray reply = diagramReply(500);

    for (auto _ : state) {
        state.PauseTiming();
        // Without this reset the drawing would grow by the placed elements with each iteration,
        // and later ones would measure a larger scene.
        scene.setElements(drawing);
        appState.setSelectedElementIds({});
        history.capture(scene, appState);
        state.ResumeTiming();

        const AIService::Outcome outcome = AIService::readReply(200, reply, {});
        // std::get throws if the reply was read as something other than a diagram, so a failed
        // parse cannot be timed as a success. The reference points into `outcome`, which has to
        // outlive it.
        const auto& result = std::get<AIService::DiagramResult>(outcome);
        const GenerationOutcome placed = controller.complete(result.elements, false);
        benchmark::DoNotOptimize(placed);
    }
}
BENCHMARK(BM_PlaceReplyIntoLargeDrawing)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    return korvel::runBenchmarks<QCoreApplication>(argc, argv);
}
