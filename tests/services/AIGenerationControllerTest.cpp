/*
 * Checks what the controller does with a generation's outcome: where elements are placed, how the
 * view and selection follow, what the history records and what is logged. No network or waiting is
 * involved. Most tests hand an outcome straight to complete; the last two call generate, which
 * leaves a pending callback in the scripted features until answer delivers the outcome, so a test
 * can change or delete things in between. The log is collected in a variable outside the fixture,
 * which each fixture clears before it installs its message handler.
 */
#include "FakeClock.h"
#include "ScriptedAIFeatures.h"
#include "TempSettings.h"

#include "account/AuthManager.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "services/AIGenerationController.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Gives an element a known id in place of its own, so that tests can compare ids and selections
// directly.
KorvelElement named(KorvelElement e, const QString& id)
{
    e.id = id;
    return e;
}

// Keeps the scene's order, so a comparison also checks that new elements come after the old ones.
QStringList idsIn(const Scene& scene)
{
    QStringList ids;
    for (const KorvelElement& e : scene.elements())
        ids.append(e.id);
    return ids;
}

// Lives outside the fixture because a Qt message handler is a plain function and cannot capture a
// test object.
QList<QString> logLines;

void recordAiLines(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // Messages of other categories are dropped, so a count of the lines is not upset by unrelated
    // output.
    if (QByteArray(context.category) == "korvel.ai")
        logLines.append(message);
}

// A window's drawing, with generations answered by hand.
class AIGenerationControllerTest : public ::testing::Test {
protected:
    AIGenerationControllerTest()
    {
        appState.auth().setSignedIn(true);
        logLines.clear();
        previousHandler = qInstallMessageHandler(recordAiLines);
    }
    // The handler is process-wide, so the earlier one has to come back before other tests run.
    ~AIGenerationControllerTest() override { qInstallMessageHandler(previousHandler); }

    // A drawing of two shapes and a picture, captured as the history's start.
    void drawSomething()
    {
        appState.images().replaceAll({{QStringLiteral("IMG"), {QStringLiteral("IMG"), QStringLiteral("image/png"),
                                                               QStringLiteral("data:image/png;base64,AA=="), 0}}});
        KorvelElement picture = named(KorvelElement::make(ElementType::image, 0, 0, 50, 50), QStringLiteral("old-image"));
        picture.fileId = QStringLiteral("IMG");
        // Together the shapes reach from x = -20 on the left to y = 400 at the bottom; the
        // expected place of an added element is worked out from these two edges.
        scene.setElements({named(KorvelElement::newRectangle(QPointF(-20, 0), QSizeF(100, 100)), QStringLiteral("old-a")),
                           named(KorvelElement::newEllipse(QPointF(40, 300), QSizeF(50, 100)), QStringLiteral("old-b")),
                           picture});
        appState.setSelectedElementIds({QStringLiteral("old-a")});
        // This first capture is the baseline and adds no undo step, so the stack is still empty
        // when a test begins.
        history.capture(scene, appState);
        clock.advance(10);
    }

    GenerationOutcome complete(const AIFeatures::Outcome& outcome, bool replace)
    {
        return controller.complete(outcome, replace);
    }

    QtMessageHandler previousHandler = nullptr;
    test::TempSettings settings;
    test::FakeClock clock{0.0};
    AppState appState{settings.preferences()};
    Scene scene;
    History history{clock};
    test::ScriptedAIFeatures features;
    // The controller asks for this through a callback, so a test can change it after the
    // controller is built and the next framing sees the new value.
    std::optional<QSizeF> keyWindow = QSizeF(1000, 700);
    AIGenerationController controller{appState, scene, history, features, [this] { return keyWindow; }};
    const KorvelElement generated = named(KorvelElement::newRectangle(QPointF(300, 200), QSizeF(100, 50)), "new");
};

TEST_F(AIGenerationControllerTest, AddsBelowTheDrawingSelectsFramesAndRecordsOneStep)
{
    drawSomething();
    const QList<KorvelElement> before = scene.elements();
    const GenerationOutcome outcome = complete(QList<KorvelElement>{generated}, false);

    EXPECT_EQ(outcome.kind, GenerationOutcome::Kind::placed);
    EXPECT_EQ(idsIn(scene), (QStringList{"old-a", "old-b", "old-image", "new"}));
    const KorvelElement& placed = scene.elements().last();
    // Lined up with the drawing's left edge at -20 and 120 below its bottom edge: 400 + 120 = 520.
    EXPECT_EQ(QPointF(placed.x, placed.y), QPointF(-20, 520));
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{"new"});
    // Centre (30, 545) in the middle of the 500 by 580 area, at zoom 1.
    EXPECT_DOUBLE_EQ(appState.zoom(), 1.0);
    // At zoom 1 the scroll is the middle of the visible area minus the middle of the new element.
    // The 1000 by 700 window loses 500 in width and 120 in height to give that area.
    EXPECT_DOUBLE_EQ(appState.scrollX(), 250 - 30);
    EXPECT_DOUBLE_EQ(appState.scrollY(), 290 - 545);
    EXPECT_TRUE(appState.canUndo());
    EXPECT_FALSE(appState.canRedo());
    EXPECT_EQ(history.undoStack().size(), 1);

    history.undo(scene, appState);
    EXPECT_EQ(scene.elements(), before);
}

TEST_F(AIGenerationControllerTest, ReplacingIsOneUndoableStepThatKeepsTheImages)
{
    drawSomething();
    const QList<KorvelElement> before = scene.elements();
    complete(QList<KorvelElement>{generated}, true);

    EXPECT_EQ(idsIn(scene), QStringList{"new"});
    // A replacement starts at a fixed corner; the old drawing's edges play no part, unlike when
    // adding.
    EXPECT_EQ(QPointF(scene.elements().first().x, scene.elements().first().y), QPointF(80, 80));
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{"new"});
    EXPECT_TRUE(appState.images().files().contains(QStringLiteral("IMG")));
    ASSERT_EQ(history.undoStack().size(), 1);

    history.undo(scene, appState);
    EXPECT_EQ(scene.elements(), before);
    // A history step holds the selection as well as the elements, so undoing selects the old shape
    // again.
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{"old-a"});
}

TEST_F(AIGenerationControllerTest, ReplacingBeforeTheFirstSnapshotCanStillBeUndone)
{
    scene.setElements({named(KorvelElement::newRectangle(QPointF(0, 0), QSizeF(10, 10)), QStringLiteral("unsaved"))});
    // Nothing has been captured yet, so completing has to record the present drawing before it
    // replaces it. Without that, undo would have no state to return to and the unsaved shape would
    // be lost.
    ASSERT_FALSE(history.hasBaseline());
    complete(QList<KorvelElement>{generated}, true);
    EXPECT_TRUE(appState.canUndo());
    history.undo(scene, appState);
    EXPECT_EQ(idsIn(scene), QStringList{"unsaved"});
}

TEST_F(AIGenerationControllerTest, FailuresLeaveTheDrawingAlone)
{
    struct Case {
        AIFeatures::Outcome outcome;
        GenerationOutcome expected;
        QString logLine;
    };
    const QString expired = QStringLiteral("Your sign-in session has expired. Please sign in again.");
    const QString limit = QStringLiteral("You've reached your daily AI limit (20/20). Try again tomorrow.");
    // An empty list is a successful outcome that still counts as a failure to the user. The two
    // sign-in errors have their own kind and show their message bare, while the others get an
    // "Error: " prefix. The log follows the shown text for the prefixed ones and uses a short
    // phrase for the rest.
    const Case cases[] = {
        {QList<KorvelElement>{},
         {GenerationOutcome::Kind::failed, "The AI didn't return anything to draw. Try rephrasing."},
         "[AI] Got 0 elements"},
        {AIError::notSignedIn(), {GenerationOutcome::Kind::signInNeeded, "Please sign in to use AI features."},
         "[AI] Not signed in"},
        {AIError::tokenExpired(), {GenerationOutcome::Kind::signInNeeded, expired}, "[AI] Token expired"},
        {AIError::rateLimited(0, 20), {GenerationOutcome::Kind::failed, "Error: " + limit}, "[AI] Error: " + limit},
        {AIError::server("boom"), {GenerationOutcome::Kind::failed, "Error: Something went wrong: boom"},
         "[AI] Error: Something went wrong: boom"},
    };
    drawSomething();
    const QList<KorvelElement> before = scene.elements();
    const QSet<QString> selection = appState.selectedElementIds();
    const QPointF scroll = appState.scrollOffset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine.toStdString());
        logLines.clear();
        // Both modes have to fail in the same way, which is why two equal log lines are expected
        // below.
        for (const bool replace : {false, true})
            EXPECT_EQ(complete(c.outcome, replace), c.expected);
        EXPECT_EQ(logLines, (QList<QString>{c.logLine, c.logLine}));
        EXPECT_EQ(scene.elements(), before);
        EXPECT_EQ(appState.selectedElementIds(), selection);
        EXPECT_EQ(appState.scrollOffset(), scroll);
        EXPECT_TRUE(history.undoStack().isEmpty());
    }
}

TEST_F(AIGenerationControllerTest, FramingUsesTheActiveWindow)
{
    struct Case {
        std::optional<QSizeF> keyWindow;
        QList<KorvelElement> elements;
        double zoom;
        QPointF scroll;
    };
    const KorvelElement huge = named(KorvelElement::newRectangle(QPointF(0, 0), QSizeF(20000, 20000)), "huge");
    const KorvelElement line = named(KorvelElement::newLine({QPointF(0, 0), QPointF(50, 20)}), "line");
    // The scroll is half the visible area divided by the zoom, minus the element's middle; placed
    // at (80, 80), the 100 by 50 element has its middle at (130, 105). For the 720 by 520 window
    // the area is 400 by 400: the height is 520 - 120, but the width stops at 400 instead of
    // falling to 720 - 500 = 220. With no window it is 700 by 680, as for one of 1200 by 800. The
    // huge element would need a zoom of 0.025 to fit 500 across, but zooming out stops at 0.1, so
    // x is 250 / 0.1 - 10080.
    const Case cases[] = {
        {QSizeF(720, 520), {generated}, 1.0, QPointF(200 - 130, 200 - 105)},
        {std::nullopt, {generated}, 1.0, QPointF(350 - 130, 340 - 105)},
        {QSizeF(1000, 700), {huge}, 0.1, QPointF(2500 - 10080, 2900 - 10080)},
        // A bounding box 0 wide or high leaves the view as it was.
        {QSizeF(1000, 700), {line}, 0.5, QPointF(3, 4)},
    };
    for (const Case& c : cases) {
        // An empty scene puts each case's element at the same starting corner, and the odd zoom
        // and scroll make an untouched view easy to tell from a framed one.
        scene.setElements({});
        appState.setZoom(0.5);
        appState.setScrollOffset(QPointF(3, 4));
        keyWindow = c.keyWindow;
        complete(c.elements, false);
        EXPECT_DOUBLE_EQ(appState.zoom(), c.zoom);
        EXPECT_DOUBLE_EQ(appState.scrollX(), c.scroll.x());
        EXPECT_DOUBLE_EQ(appState.scrollY(), c.scroll.y());
    }
}

TEST_F(AIGenerationControllerTest, GenerateLogsAndReportsToALiveSheetOnly)
{
    QObject sheet;
    QList<GenerationOutcome> reported;
    bool replaceNow = false;
    controller.generate(QStringLiteral("secret prompt"), true,
                        {&sheet, [&] { return replaceNow; }, [&](const GenerationOutcome& o) { reported.append(o); }});
    EXPECT_EQ(features.prompts, QStringList{"secret prompt"});
    // The drawing is made while the answer is outstanding, so the new element has to be placed in
    // the scene as it stands when the reply lands.
    drawSomething();
    features.answer(QList<KorvelElement>{generated});
    // The checkbox as it is when the reply lands, not as it was at the start.
    EXPECT_EQ(idsIn(scene), (QStringList{"old-a", "old-b", "old-image", "new"}));
    EXPECT_EQ(reported, (QList<GenerationOutcome>{{GenerationOutcome::Kind::placed, {}}}));
    EXPECT_EQ(logLines, (QList<QString>{"[AI] Generate called", "[AI] Got 1 elements"}));

    auto* closing = new QObject;
    controller.generate(QStringLiteral("p"), false, {closing, [] { return false; }, [&](const GenerationOutcome& o) {
                                                         reported.append(o);
                                                     }});
    // Deleted before the answer, so reporting to this sheet must be skipped; the count of reports
    // stays at the one from the first sheet.
    delete closing;
    features.answer(AIError::server("late"));
    EXPECT_EQ(reported.size(), 1);
    // The log covers both generations, and the text of a prompt must not appear in it.
    for (const QString& line : logLines)
        EXPECT_FALSE(line.contains("secret"));
}

TEST_F(AIGenerationControllerTest, NothingRunsOnceTheWindowIsGone)
{
    auto* windowController = new AIGenerationController(appState, scene, history, features, [] { return std::nullopt; });
    windowController->generate(QStringLiteral("p"), false, {nullptr, {}, {}});
    delete windowController;
    // The scripted features outlive the controller and still get an answer to deliver. A callback
    // that ran now would use a deleted object, and placing the element would leave the scene
    // non-empty.
    features.answer(QList<KorvelElement>{generated});
    EXPECT_TRUE(scene.elements().isEmpty());
}

} // namespace
} // namespace korvel
