// Saves new drawings into a library from a process of its own, for the test
// of two processes sharing one library. Arguments: the library folder and
// the number of drawings. It says "ready" once its store is open and starts
// saving when a line arrives on its input, so that both processes save at
// the same time.
#include "TempSettings.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/DocumentStore.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    korvel::DocumentStore store(arguments[1], korvel::Clock::system());
    korvel::test::TempSettings settings;
    korvel::AppState appState(settings.preferences());
    korvel::Scene scene;
    std::puts("ready");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    const int count = arguments[2].toInt();
    for (int i = 0; i < count; ++i) {
        appState.setCustomDocumentName(QString::number(i));
        korvel::FileResult result;
        if (!store.save(scene, appState, std::nullopt, &result) || !result.ok())
            return 1;
    }
    return 0;
}
