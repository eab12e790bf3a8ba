/*
 * Runs AI generations over HTTP against a local server and checks what is sent, what the reply
 * becomes and what is left behind. A test queues a reply, starts a generation and waits for its
 * callback, so the reply has to be queued before the call. The first fixture stops at the outcome
 * of AIFeatures, which is turned into text for comparison. The second adds a controller over a
 * scene with a captured history and follows the outcome into the drawing. Account, settings and
 * server last for one test, so what one generation leaves there is what the next one in that test
 * finds.
 */
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "TempSettings.h"
#include "WaitUntil.h"

#include "account/AISettings.h"
#include "account/AccountSession.h"
#include "account/AuthManager.h"
#include "account/MemorySecretStore.h"
#include "account/TokenKeys.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "services/AIFeatures.h"
#include "services/AIGenerationController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::FakeHttpServer;

// Starts with the "/dev" of the backend's base URL, so a match also shows that the base path is
// kept when the endpoint is appended.
const QByteArray diagramPath = "/dev/api/ai/diagram";

// A window whose account holds an unexpired id token, against a local
// backend under the path "/dev" and a local user pool.
class AIFeaturesTest : public ::testing::Test {
protected:
    // The user pool and the backend share one server and differ by path: the pool answers at "/",
    // the backend under "/dev". An empty request list therefore means that neither was asked.
    AIFeaturesTest()
    {
        session.setUserPoolEndpoint(server.url(QStringLiteral("/")));
        appState.aiSettings().setBackendBaseURL(server.url(QStringLiteral("/dev")));
    }

    // The signed-in flag and the stored tokens are separate. With the flag alone a generation gets
    // past the sign-in check and then ends as an expired session, so both are set here.
    void signIn()
    {
        secrets.set(QStringLiteral("id-token"), TokenKeys::idToken);
        secrets.set(QStringLiteral("1800000000.0"), TokenKeys::expiry);
        appState.auth().setSignedIn(true);
    }

    // Runs one generation to its end.
    AIFeatures::Outcome generate(const QString& prompt = QStringLiteral("a login flow"))
    {
        // Declared before the context object, so it is destroyed after it; the callback writes to
        // it by reference.
        std::optional<AIFeatures::Outcome> outcome;
        QObject context;
        features.textToDiagram(prompt, appState.auth(), appState.aiSettings(), &context,
                               [&](const AIFeatures::Outcome& o) { outcome = o; });
        EXPECT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
        // If the wait ran out, the expectation above has already failed; the fallback error lets
        // the test go on instead of reading an empty optional.
        return outcome.value_or(AIError::invalidResponse());
    }

    static QString describe(const AIFeatures::Outcome& outcome)
    {
        const AIError* error = std::get_if<AIError>(&outcome);
        // The first alternative of the outcome is the element list. Only its size is given, with
        // no singular form, so one element reads "1 elements".
        return error ? error->errorDescription() : QStringLiteral("%1 elements").arg(std::get<0>(outcome).size());
    }

    FakeHttpServer server;
    test::TempSettings settings;
    test::FakeClock clock;
    QNetworkAccessManager network;
    MemorySecretStore secrets;
    // Members are built in the order they are declared: the session needs the network, secrets and
    // clock above it, and the app state below needs the session.
    AccountSession session{network, secrets, clock};
    AppState appState{settings.preferences(), session};
    Scene scene;
    History history{clock};
    AIFeatures features{network};
};

TEST_F(AIFeaturesTest, SignedOutNothingIsAskedOrSent)
{
    // A refresh token alone must not start anything: with the signed-in flag unset, not even the
    // user pool is contacted.
    secrets.set(QStringLiteral("refresh"), TokenKeys::refreshToken);
    EXPECT_EQ(describe(generate()), "Please sign in to use AI features.");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AIFeaturesTest, WithoutAFreshTokenNoRequestIsSent)
{
    appState.auth().setSignedIn(true);
    EXPECT_EQ(describe(generate()), "Your sign-in session has expired. Please sign in again.");
    // Only the diagram path is checked, since this test is about the backend not being asked; a
    // refresh attempt would go to the pool's path.
    EXPECT_TRUE(server.requestsTo("POST", diagramPath).isEmpty());

    // A refresh token the pool refuses ends the same way.
    secrets.set(QStringLiteral("refresh"), TokenKeys::refreshToken);
    server.enqueue("POST", "/", FakeHttpServer::json(400, R"({"__type":"NotAuthorizedException","message":"no"})"));
    // Set again so that the second run reaches the token check whatever the first failure did to
    // the flag.
    appState.auth().setSignedIn(true);
    EXPECT_EQ(describe(generate()), "Your sign-in session has expired. Please sign in again.");
    EXPECT_TRUE(server.requestsTo("POST", diagramPath).isEmpty());
}

TEST_F(AIFeaturesTest, TheRequest)
{
    signIn();
    server.enqueue("POST", diagramPath, FakeHttpServer::json(200, R"({"elements":[{"type":"ellipse"}]})"));
    // Outer spaces and the line break are there to show that the prompt is sent exactly as typed,
    // with no trimming.
    const QString prompt = QStringLiteral("  a login flow\nwith three steps ");
    EXPECT_EQ(describe(generate(prompt)), "1 elements");

    // A single request also means that an unexpired token is used without a refresh call first.
    ASSERT_EQ(server.requests().size(), 1);
    const FakeHttpServer::Request& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, diagramPath);
    EXPECT_EQ(request.header("Authorization"), "Bearer id-token");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(),
              (QJsonObject{{"mode", "textToDiagram"}, {"prompt", prompt}}));
}

TEST_F(AIFeaturesTest, UsageIsKeptOnlyWhenAReplyReportsIt)
{
    struct Case {
        FakeHttpServer::Reply reply;
        QString outcome;
        std::optional<AIUsage> usageAfter;
    };
    // The cases run in order on the same settings, so each expected usage builds on the one
    // before. A remaining count of 3.9 is cut to 3, a count given as a string is ignored, and the
    // 500 and 429 replies leave 3 of 10 in place although they carry usage. The 429 body still
    // feeds its message: limit 10 with 0 remaining reads as 10/10. The first case also shows that
    // a reply without an elements key counts as an empty list.
    const Case cases[] = {
        {FakeHttpServer::json(200, R"({"usage":{"remaining":4,"limit":10}})"), "0 elements", AIUsage{4, 10}},
        {FakeHttpServer::json(200, R"({"elements":[{"type":"text"}],"usage":{"remaining":3.9,"limit":10}})"),
         "1 elements", AIUsage{3, 10}},
        {FakeHttpServer::json(200, R"({"elements":[],"usage":{"remaining":"2","limit":10}})"), "0 elements",
         AIUsage{3, 10}},
        {FakeHttpServer::json(500, R"({"usage":{"remaining":1,"limit":10}})"),
         "Something went wrong: Request failed (500).", AIUsage{3, 10}},
        {FakeHttpServer::json(429, R"({"usage":{"remaining":0,"limit":10}})"),
         "You've reached your daily AI limit (10/10). Try again tomorrow.", AIUsage{3, 10}},
    };
    signIn();
    QSignalSpy notified(&appState.aiSettings(), &AISettings::lastUsageChanged);
    for (const Case& c : cases) {
        server.enqueue("POST", diagramPath, c.reply);
        EXPECT_EQ(describe(generate()), c.outcome);
        EXPECT_EQ(appState.aiSettings().lastUsage(), c.usageAfter) << c.outcome.toStdString();
    }
    // One signal for each of the two replies whose usage was kept; the other three must not
    // notify.
    EXPECT_EQ(notified.size(), 2);
}

TEST_F(AIFeaturesTest, TransportFailuresAreServerErrors)
{
    signIn();
    server.enqueue("POST", diagramPath, FakeHttpServer::drop());
    // The padding is whitespace inside an empty array, so the body is valid JSON and its 6 MiB
    // size is what has to make it fail.
    server.enqueue("POST", diagramPath,
                   FakeHttpServer::json(200, R"({"elements":[)" + QByteArray(6 * 1024 * 1024, ' ') + "]}"));
    for (int i = 0; i < 2; ++i) {
        const QString description = describe(generate());
        EXPECT_TRUE(description.startsWith("Something went wrong: ")) << description.toStdString();
        // Longer than the bare prefix, so the message has to carry some detail of the failure.
        EXPECT_GT(description.size(), QStringLiteral("Something went wrong: ").size());
    }
    // The next generation uses the new address, where nothing listens, so this one fails while
    // connecting.
    appState.aiSettings().setBackendBaseURL(FakeHttpServer::closedPortUrl());
    EXPECT_TRUE(describe(generate()).startsWith("Something went wrong: "));
}

// The whole road from the sheet's call to the drawing, against the backend.
class AIGenerationRoadTest : public AIFeaturesTest {
protected:
    AIGenerationRoadTest()
    {
        // The body runs after the controller member is built, so the controller starts on an empty
        // scene and has to see the drawing set up here.
        signIn();
        appState.images().replaceAll({{QStringLiteral("IMG"), {QStringLiteral("IMG"), QStringLiteral("image/png"),
                                                               QStringLiteral("data:image/png;base64,AA=="), 0}}});
        KorvelElement picture = KorvelElement::make(ElementType::image, 0, 0, 40, 40);
        picture.fileId = QStringLiteral("IMG");
        scene.setElements({KorvelElement::newRectangle(QPointF(10, 10), QSizeF(50, 50)), picture});
        // Gives the history a baseline to return to. The clock then moves on, so the generation
        // does not fall at the same time as this capture.
        history.capture(scene, appState);
        clock.advance(10);
    }

    GenerationOutcome run(const FakeHttpServer::Reply& reply, bool replace)
    {
        server.enqueue("POST", diagramPath, reply);
        std::optional<GenerationOutcome> outcome;
        QObject sheet;
        // The replace choice goes in twice, as the value at the start and as a callback asked when
        // the reply lands. Both agree here, so the tests do not depend on which one counts.
        controller.generate(QStringLiteral("three steps"), replace,
                            {&sheet, [replace] { return replace; }, [&](const GenerationOutcome& o) { outcome = o; }});
        EXPECT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(GenerationOutcome{});
    }

    AIGenerationController controller{appState, scene, history, features, [] { return QSizeF(1000, 700); }};
};

TEST_F(AIGenerationRoadTest, ReplacingTheDrawingIsOneUndoStep)
{
    const QList<KorvelElement> before = scene.elements();
    const GenerationOutcome outcome = run(
        FakeHttpServer::json(200, R"({"elements":[{"type":"rectangle","x":300,"y":200,"width":100,"height":50},
                                                  {"type":"text","x":310,"y":210,"text":"Login"}]})"),
        true);
    EXPECT_EQ(outcome.kind, GenerationOutcome::Kind::placed);
    ASSERT_EQ(scene.elements().size(), 2);
    // The group's top left corner moves from (300, 200) to (80, 80), a shift of (-220, -120). The
    // same shift takes the text from (310, 210) to (90, 90), so the layout within the group is
    // kept.
    EXPECT_EQ(QPointF(scene.elements()[0].x, scene.elements()[0].y), QPointF(80, 80));
    EXPECT_EQ(QPointF(scene.elements()[1].x, scene.elements()[1].y), QPointF(90, 90));
    EXPECT_EQ(appState.selectedElementIds(), (QSet<QString>{scene.elements()[0].id, scene.elements()[1].id}));
    // The picture element is gone but its file has to stay, or undoing would bring back an element
    // with no image data.
    EXPECT_TRUE(appState.images().files().contains(QStringLiteral("IMG")));
    EXPECT_TRUE(appState.canUndo());

    history.undo(scene, appState);
    EXPECT_EQ(scene.elements(), before);
}

TEST_F(AIGenerationRoadTest, FailuresLeaveTheDrawingAsItWas)
{
    const QList<KorvelElement> before = scene.elements();
    struct Case {
        FakeHttpServer::Reply reply;
        QString message;
    };
    // An element list holding just a freedraw leaves nothing to place and ends like an empty one.
    // Both cases ask for replacement, where wrongly going ahead would wipe the drawing.
    const Case cases[] = {
        {FakeHttpServer::json(200, R"({"elements":[{"type":"freedraw"}]})"),
         "The AI didn't return anything to draw. Try rephrasing."},
        {FakeHttpServer::json(429, R"({"usage":{"remaining":0,"limit":20}})"),
         "Error: You've reached your daily AI limit (20/20). Try again tomorrow."},
    };
    for (const Case& c : cases) {
        const GenerationOutcome outcome = run(c.reply, true);
        EXPECT_EQ(outcome.kind, GenerationOutcome::Kind::failed);
        EXPECT_EQ(outcome.errorMessage, c.message);
        EXPECT_EQ(scene.elements(), before);
        EXPECT_FALSE(appState.canUndo());
    }
}

TEST_F(AIGenerationRoadTest, AReplyThatLandsAfterTheWindowClosedTouchesNothing)
{
    server.enqueue("POST", diagramPath, FakeHttpServer::hold(FakeHttpServer::json(200, R"({"elements":[{"type":"ellipse"}]})")));
    auto* windowController = new AIGenerationController(appState, scene, history, features, [] { return std::nullopt; });
    windowController->generate(QStringLiteral("p"), false, {nullptr, {}, {}});
    // Waits until the server has the request in hand, so the controller is deleted with a reply
    // truly outstanding rather than before anything was sent.
    ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 1; }));
    const QList<KorvelElement> before = scene.elements();
    delete windowController;
    server.releaseHeld();
    // A later generation's reply comes after the released one.
    run(FakeHttpServer::json(200, R"({"elements":[]})"), false);
    // The second reply has no elements to place, so a change here could come only from the ellipse
    // in the released one.
    EXPECT_EQ(scene.elements(), before);
}

} // namespace
} // namespace korvel
