/*
 * Runs ShareService against a fake backend, both creating a share and loading one by id, and pins
 * the result or error that each reply turns into. The fixture's create() and load() start an
 * asynchronous call, wait for its callback and return the outcome as a value, so the tests read as
 * plain calls. Creating goes through the account for a bearer token, while loading takes just the
 * id. A test that changes base, the clock or the sign-in changes what its later calls see.
 * JSONExporter is the yardstick for what was sent and what should come back.
 */
#include "FakeAccount.h"
#include "QtPrinters.h"
#include "WaitUntil.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "services/ShareService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <gtest/gtest.h>

namespace korvel {

// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of the
// error type and not in the unnamed one below. Failed comparisons then show the sentence.
void PrintTo(const ShareServiceError& error, std::ostream* out)
{
    *out << error.errorDescription().toStdString();
}

namespace {

using test::FakeAccount;
using test::FakeHttpServer;

// The id ties two places together: the image element's fileId in the scene and the entry in the
// image store.
const BinaryFileData image{QStringLiteral("F1"), QStringLiteral("image/png"),
                           QStringLiteral("data:image/png;base64,iVBORw0KGgo="), 1700000000123.0};

// Works for the outcomes of both create and load. A success gives no value, so comparing the
// result with an expected error also fails when the call went well.
template <typename Outcome>
std::optional<ShareServiceError> failure(const Outcome& outcome)
{
    if (const auto* error = std::get_if<ShareServiceError>(&outcome))
        return *error;
    return std::nullopt;
}

// Asks Qt for its own wording at run time, so the table below doesn't depend on how a given Qt
// phrases its parse errors.
QString parseErrorText(const QByteArray& body)
{
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    return error.errorString();
}

// A drawing with a rectangle and an image, a signed-in window account whose
// token is good until 2100, and a fake backend under "/dev".
class ShareServiceTest : public ::testing::Test {
protected:
    ShareServiceTest()
    {
        account.secrets.set(QStringLiteral("id-token"), QStringLiteral("cognito_id_token"));
        account.secrets.set(QStringLiteral("refresh"), QStringLiteral("cognito_refresh_token"));
        account.secrets.set(QStringLiteral("4102444800.0"), QStringLiteral("cognito_token_expiry"));
        bool restored = false;
        auth.restore(&context, [&] { restored = true; });
        // restore() finishes later, and without this wait a test could start before the account is
        // signed in. An ASSERT can't be used here, since it returns from the function and a
        // constructor doesn't allow that.
        EXPECT_TRUE(test::waitUntil([&] { return restored; }));

        scene.addElement(KorvelElement::newRectangle(QPointF(10, 20), QSizeF(30, 40)));
        KorvelElement picture = KorvelElement::newRectangle(QPointF(50, 60), QSizeF(8, 8));
        // Built as a rectangle for its geometry, then turned into an image that points at the
        // stored file.
        picture.type = ElementType::image;
        picture.fileId = image.id;
        scene.addElement(picture);
        appState.images().setFiles({{image.id, image}});
    }

    // Starts the call, waits for the callback and hands the outcome back. The callback writes to a
    // local by reference, so the wait has to come before the return. EXPECT is used because an
    // ASSERT needs a function returning void.
    ShareService::CreateOutcome create(const ShareService& service)
    {
        std::optional<ShareService::CreateOutcome> outcome;
        service.createShare(scene, appState, auth, base, &context, [&](const auto& o) { outcome = o; });
        EXPECT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
        // If the wait ran out, the caller gets an error reading "no outcome" instead of an empty
        // optional, and the test carries on to a readable failure.
        return outcome.value_or(ShareServiceError::platform(QStringLiteral("no outcome")));
    }
    ShareService::CreateOutcome create() { return create(service); }

    // Does for loading what create() does for uploading. No AuthManager is handed over, so the
    // account's sign-in plays no part in the call.
    ShareService::LoadOutcome load(const QString& id, const ShareService& with)
    {
        std::optional<ShareService::LoadOutcome> outcome;
        with.loadShare(id, base, &context, [&](const auto& o) { outcome = o; });
        EXPECT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(ShareServiceError::platform(QStringLiteral("no outcome")));
    }
    ShareService::LoadOutcome load(const QString& id) { return load(id, service); }

    // Folds success and failure into one string, so that a table needs a single column for both.
    static QString describe(const ShareService::CreateOutcome& outcome)
    {
        if (const auto* error = std::get_if<ShareServiceError>(&outcome))
            return error->errorDescription();
        const auto& result = std::get<ShareService::ShareResult>(outcome);
        return QStringLiteral("shared %1 at %2").arg(result.id, result.url);
    }

    FakeAccount account;
    FakeHttpServer backend;
    QObject context;
    // auth, base, appState and service are initialised from account or backend, so those two have
    // to stay declared above them.
    AuthManager& auth = account.window();
    QUrl base = backend.url(QStringLiteral("/dev"));
    Scene scene;
    AppState appState{account.settings.preferences()};
    ShareService service{account.network};
};

TEST_F(ShareServiceTest, CreateSendsTheWholeDocumentAsOneStringUnderTheBearerToken)
{
    backend.enqueue("POST", "/dev/api/share",
                    FakeHttpServer::json(200, R"({"id":"s1","url":"https://korvel.example/s/s1"})"));
    EXPECT_EQ(describe(create()), QStringLiteral("shared s1 at https://korvel.example/s/s1"));

    ASSERT_EQ(backend.requests().size(), 1);
    const FakeHttpServer::Request& request = backend.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/dev/api/share");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Authorization"), "Bearer id-token");

    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // The body has one key, whose value is the whole exported file as a string and not as a nested
    // object. Reading it therefore takes two rounds of parsing.
    EXPECT_EQ(body.keys(), QStringList{QStringLiteral("document")});
    ASSERT_TRUE(body.value(QStringLiteral("document")).isString());
    const QByteArray sent = body.value(QStringLiteral("document")).toString().toUtf8();
    // Exporting again must give the same bytes, so the export may contain nothing that changes
    // from call to call, such as the current time.
    EXPECT_EQ(sent, JSONExporter::exportDocument(scene, appState));
    const std::optional<JSONExporter::ImportedDocument> readBack = JSONExporter::importFile(sent);
    ASSERT_TRUE(readBack.has_value());
    // Reading the sent text back shows that the image's data travelled along with the elements,
    // and not just its id.
    EXPECT_EQ(readBack->elements, scene.elements());
    EXPECT_EQ(readBack->files, appState.images().files());
}

TEST_F(ShareServiceTest, CreateRepliesAndWhatTheyMean)
{
    const QString unexpected = ShareServiceError::invalidResponse().errorDescription();
    struct Case {
        int status;
        QByteArray body;
        QString outcome;
    };
    // Status 200 alone can succeed: a 201 with a complete share still fails. Other statuses use
    // the body's error message if there is one and otherwise name the number, but 401 and 413 have
    // fixed sentences that win over the body's. Within a 200, JSON without a string id and a
    // string url is an unexpected response, while a body that Qt reports a parse error for passes
    // on the parser's own sentence. The unknown key "expires" does no harm.
    const Case cases[] = {
        {200, R"({"id":"s1","url":"https://k.example/s/s1","expires":90})",
         QStringLiteral("shared s1 at https://k.example/s/s1")},
        {201, R"({"id":"s1","url":"https://k.example/s/s1"})", QStringLiteral("Sharing failed (201).")},
        {201, R"({"error":{"code":"made","message":"Made, somehow."}})", QStringLiteral("Made, somehow.")},
        {500, R"({"error":{"code":"internal","message":"Storage is down."}})", QStringLiteral("Storage is down.")},
        {500, R"({"error":{"code":"internal"}})", QStringLiteral("Sharing failed (500).")},
        {502, "<html><body>Bad gateway</body></html>", QStringLiteral("Sharing failed (502).")},
        {401, R"({"error":{"message":"Token expired"}})", QStringLiteral("Please sign in to share a drawing.")},
        {413, R"({"error":{"message":"Body too big"}})", QStringLiteral("This drawing is too large to share.")},
        {200, R"({"id":"s1"})", unexpected},
        {200, R"({"id":7,"url":"https://k.example/s/7"})", unexpected},
        {200, R"([{"id":"s1","url":"https://k.example/s/s1"}])", unexpected},
        {200, "", parseErrorText("")},
        {200, "7", parseErrorText("7")},
        {200, "<html></html>", parseErrorText("<html></html>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body.toStdString());
        backend.enqueue("POST", "/dev/api/share", FakeHttpServer::json(c.status, c.body));
        EXPECT_EQ(describe(create()), c.outcome);
    }
    // A refusal of the token is the server's word only: the account stays.
    EXPECT_TRUE(auth.isSignedIn());
    // One request per row: no reply leads to a second attempt, not even the 401 or the 502.
    EXPECT_EQ(backend.requests().size(), qsizetype(std::size(cases)));
}

TEST_F(ShareServiceTest, WithoutAUsableTokenNothingIsSent)
{
    // Signed in, but the token has expired and cannot be renewed.
    account.clock.set(4102444800.0 + 60);
    account.pool.enqueue("POST", "/", FakeHttpServer::drop());
    EXPECT_EQ(failure(create()), ShareServiceError::notSignedIn());
    // A dropped connection is no refusal of the account. The user stays signed in, although this
    // share fails as if they were not.
    EXPECT_TRUE(auth.isSignedIn());
    EXPECT_EQ(account.pool.requests().size(), 1);

    auth.signOut();
    EXPECT_EQ(failure(create()), ShareServiceError::notSignedIn());
    // Still the one renewal attempt from above: once signed out, nothing is asked of the pool.
    EXPECT_EQ(account.pool.requests().size(), 1);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(ShareServiceTest, FailuresWithoutAReplyKeepThePlatformsSentenceAndTheTokenStaysHome)
{
    FakeHttpServer elsewhere;
    // A 307 asks the client to repeat the same POST, body included, at the address in Location.
    // The call has to end as a platform error instead, and the second server must see no request.
    FakeHttpServer::Reply redirect = FakeHttpServer::json(307, {});
    redirect.headers.append({"Location", elsewhere.url(QStringLiteral("/steal")).toEncoded()});
    backend.enqueue("POST", "/dev/api/share", redirect);
    const std::optional<ShareServiceError> redirected = failure(create());
    ASSERT_TRUE(redirected.has_value());
    EXPECT_EQ(redirected->kind(), ShareServiceError::Kind::platform);
    // The wording belongs to the platform and can vary, so the test asks just for the kind and for
    // some text.
    EXPECT_FALSE(redirected->errorDescription().isEmpty());
    EXPECT_TRUE(elsewhere.requests().isEmpty());

    // Later calls go to a port where nothing listens, which gives a failure without any HTTP
    // status. This time it is tried through load().
    base = FakeHttpServer::closedPortUrl();
    const std::optional<ShareServiceError> unreachable = failure(load(QStringLiteral("s1")));
    ASSERT_TRUE(unreachable.has_value());
    EXPECT_EQ(unreachable->kind(), ShareServiceError::Kind::platform);
    EXPECT_FALSE(unreachable->errorDescription().isEmpty());
}

TEST_F(ShareServiceTest, TheIdIsOneEncodedSegmentFetchedWithoutAToken)
{
    // Slashes, question marks and hashes are encoded so that the id can't end its path segment:
    // "a/b?c#d" becomes a%2Fb%3Fc%23d. A percent sign is encoded as well, so an id containing
    // "%20" arrives as %2520 and is not taken as encoded already. Letters outside ASCII go as
    // their UTF-8 bytes. Three dots have no special meaning in a path and pass unchanged.
    const struct {
        QString id;
        QByteArray target;
    } cases[] = {
        {QStringLiteral("s1"), "/dev/api/share/s1/raw"},
        {QStringLiteral("a/b?c#d"), "/dev/api/share/a%2Fb%3Fc%23d/raw"},
        {QStringLiteral("../../api/billing/portal"), "/dev/api/share/..%2F..%2Fapi%2Fbilling%2Fportal/raw"},
        {QStringLiteral("x y%20"), "/dev/api/share/x%20y%2520/raw"},
        {QStringLiteral("..."), "/dev/api/share/.../raw"},
        {QStringLiteral("é"), "/dev/api/share/%C3%A9/raw"},
    };
    for (const auto& c : cases) {
        // The outcome is ignored and no reply is queued, because just the request that went out
        // matters here.
        load(c.id);
        ASSERT_FALSE(backend.requests().isEmpty());
        const FakeHttpServer::Request& request = backend.requests().last();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, c.target);
        EXPECT_FALSE(request.hasHeader("Authorization"));
    }
    EXPECT_EQ(backend.requests().size(), qsizetype(std::size(cases)));
}

TEST_F(ShareServiceTest, IdsThatWouldLeaveTheirSegmentAreNotFoundWithoutARequest)
{
    // Encoding can't help with these. Dots need no escape, and path normalisation would turn
    // "/dev/api/share/../raw" into "/dev/api/raw". An empty id would leave no segment at all. They
    // are therefore answered before a request is made.
    for (const QString& id : {QStringLiteral("."), QStringLiteral(".."), QString()})
        EXPECT_EQ(failure(load(id)), ShareServiceError::notFound()) << id.toStdString();
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(ShareServiceTest, DownloadRepliesAndWhatTheyMean)
{
    // Gives the document a background of its own, so that the comparison of appState below has a
    // chosen value to bring back.
    appState.setCanvasBackground(QStringLiteral("#1e1e1e"));
    const QByteArray document = *JSONExporter::exportDocument(scene, appState);
    // The status decides first: a 404 or 410 fails even with a perfect document in its body.
    // Unlike creating, loading accepts a 203 as well as a 200, and a 204 fails as an unexpected
    // response with its empty body. A 401 gets the general sentence with its number and no call to
    // sign in. JSON that names the right type but can't be imported is an unexpected response too.
    const struct {
        int status;
        QByteArray body;
        std::optional<ShareServiceError> error;
    } cases[] = {
        {404, document, ShareServiceError::notFound()},
        {410, document, ShareServiceError::server(QStringLiteral("Couldn't load the shared drawing (410)."))},
        {401, "", ShareServiceError::server(QStringLiteral("Couldn't load the shared drawing (401)."))},
        {204, "", ShareServiceError::invalidResponse()},
        {200, R"({"type":"korvel"})", ShareServiceError::invalidResponse()},
        {200, document, std::nullopt},
        {203, document, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        backend.enqueue("GET", "/dev/api/share/s1/raw", FakeHttpServer::json(c.status, c.body));
        const ShareService::LoadOutcome outcome = load(QStringLiteral("s1"));
        EXPECT_EQ(failure(outcome), c.error);
        if (c.error)
            continue;
        ASSERT_TRUE(std::holds_alternative<JSONExporter::ImportedDocument>(outcome));
        const auto& loaded = std::get<JSONExporter::ImportedDocument>(outcome);
        // Expected values come from importing the same bytes directly, so whatever an import
        // itself changes doesn't count as a difference. The files are also held against the
        // original store.
        const JSONExporter::ImportedDocument expected = *JSONExporter::importFile(document);
        EXPECT_EQ(loaded.elements, expected.elements);
        EXPECT_EQ(loaded.appState, expected.appState);
        EXPECT_EQ(loaded.files, expected.files);
        EXPECT_EQ(loaded.files, appState.images().files());
    }
}

TEST_F(ShareServiceTest, ADownloadPastTheCapIsAnUnexpectedResponse)
{
    const QByteArray document = *JSONExporter::exportDocument(scene, appState);
    // The second argument is the largest download in bytes, and it is inclusive: a document of n
    // bytes passes a cap of n and is refused at n - 1.
    const ShareService atSize(account.network, document.size());
    const ShareService belowSize(account.network, document.size() - 1);
    backend.enqueue("GET", "/dev/api/share/s1/raw", FakeHttpServer::json(200, document));
    // Queued twice, because each of the two services fetches the document once.
    backend.enqueue("GET", "/dev/api/share/s1/raw", FakeHttpServer::json(200, document));
    EXPECT_TRUE(std::holds_alternative<JSONExporter::ImportedDocument>(load(QStringLiteral("s1"), atSize)));
    EXPECT_EQ(failure(load(QStringLiteral("s1"), belowSize)), ShareServiceError::invalidResponse());
}

} // namespace
} // namespace korvel
