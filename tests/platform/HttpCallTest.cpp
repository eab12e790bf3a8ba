/*
 * Drives HttpCall::send against a local fake server and checks what each exchange leaves in its
 * HttpResult: a status and body when a reply came, or a transport failure when none could be used.
 * The fixture turns the callback into a plain return value, so a test first queues its replies on
 * the server, then calls exchange and reads the result. Where the moment of the callback matters,
 * a test calls send itself. The last two tests need no network and check how an HttpResult reads
 * JSON out of its body.
 */
#include "FakeHttpServer.h"
#include "QtPrinters.h"
#include "WaitUntil.h"
#include "platform/HttpCall.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace korvel {
namespace {

using test::FakeHttpServer;
using test::waitUntil;

class HttpCallTest : public ::testing::Test {
protected:
    // Sends and waits for the result.
    HttpResult exchange(QNetworkRequest request, const HttpCall::Options& options = {})
    {
        // Empty until the callback has run, which tells "no answer yet" apart from any answer,
        // failures included.
        std::optional<HttpResult> result;
        HttpCall::send(network, request, "POST", "{}", options, &context,
                       [&](const HttpResult& r) { result = r; });
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function
        // returning HttpResult cannot do.
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(HttpResult{});
    }

    // Members go in reverse order, so the context is gone before the manager that carries the
    // calls.
    QNetworkAccessManager network;
    QObject context;
    FakeHttpServer server;
};

TEST_F(HttpCallTest, ReadsStatusAndBodyOfEveryReply)
{
    // 299 is the last status that counts as success. Each body names its own status, so a reply
    // mixed up with another would show.
    for (const int status : {200, 201, 299, 400, 401, 403, 404, 429, 500, 502, 503}) {
        const QByteArray body = R"({"status":)" + QByteArray::number(status) + "}";
        server.enqueue("POST", "/x", FakeHttpServer::json(status, body));
        const HttpResult result = exchange(QNetworkRequest(server.url("/x")));
        // Must stop the test here, since the next line dereferences the status.
        ASSERT_FALSE(result.isTransportFailure()) << status << ' ' << result.failure.toStdString();
        EXPECT_EQ(*result.status, status);
        EXPECT_EQ(result.body, body) << status;
        EXPECT_EQ(result.isSuccess(), status < 300) << status;
    }
}

TEST_F(HttpCallTest, TransportFailuresHaveNoStatusButASentence)
{
    // Only the dropped connection needs a queued reply; at the closed port nobody answers.
    server.enqueue("POST", "/drop", FakeHttpServer::drop());
    for (const QUrl& url : {FakeHttpServer::closedPortUrl(), server.url("/drop")}) {
        const HttpResult result = exchange(QNetworkRequest(url));
        EXPECT_TRUE(result.isTransportFailure()) << url.toString().toStdString();
        EXPECT_FALSE(result.failure.isEmpty());
        EXPECT_TRUE(result.body.isEmpty());
    }
}

TEST_F(HttpCallTest, ABodyOverTheCapIsATransportFailure)
{
    HttpCall::Options options;
    // The cap is inclusive: of the two replies queued for the same path, the first has 65536 bytes
    // and passes, the second has 65537 and fails.
    options.maxBodyBytes = 64 * 1024;
    server.enqueue("POST", "/big", FakeHttpServer::json(200, QByteArray(options.maxBodyBytes, 'a')));
    server.enqueue("POST", "/big", FakeHttpServer::json(200, QByteArray(options.maxBodyBytes + 1, 'a')));
    const HttpResult atCap = exchange(QNetworkRequest(server.url("/big")), options);
    EXPECT_EQ(atCap.status, 200);
    EXPECT_EQ(atCap.body.size(), options.maxBodyBytes);
    EXPECT_FALSE(atCap.overCap);
    const HttpResult overCap = exchange(QNetworkRequest(server.url("/big")), options);
    EXPECT_TRUE(overCap.isTransportFailure());
    EXPECT_TRUE(overCap.overCap);
    // What was received up to the cap is not handed out as a partial body.
    EXPECT_TRUE(overCap.body.isEmpty());
}

TEST_F(HttpCallTest, AStalledTransferTimesOut)
{
    // The held reply is not released in this test, so the 200 ms timeout has to end the call.
    server.enqueue("POST", "/slow", FakeHttpServer::hold());
    HttpCall::Options options;
    options.transferTimeoutMs = 200;
    const HttpResult result = exchange(QNetworkRequest(server.url("/slow")), options);
    EXPECT_TRUE(result.isTransportFailure());
}

TEST_F(HttpCallTest, NothingRunsOnceTheContextIsGone)
{
    server.enqueue("POST", "/held", FakeHttpServer::hold());
    // A context of its own, so that it can be destroyed while the call is still open.
    auto owner = std::make_unique<QObject>();
    bool ran = false;
    HttpCall::send(network, QNetworkRequest(server.url("/held")), "POST", {}, {}, owner.get(),
                   [&](const HttpResult&) { ran = true; });
    // The request must have reached the server before the owner goes; otherwise releaseHeld could
    // find nothing to release and the test would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    owner.reset();
    server.releaseHeld();
    // A later exchange on the same manager completes, so the dropped one had
    // its chance to run.
    server.enqueue("POST", "/after", FakeHttpServer::json(200, "{}"));
    EXPECT_EQ(exchange(QNetworkRequest(server.url("/after"))).status, 200);
    EXPECT_FALSE(ran);
}

TEST_F(HttpCallTest, CredentialsNeverFollowARedirectToAnotherOrigin)
{
    FakeHttpServer elsewhere;
    elsewhere.enqueue("POST", "/steal", FakeHttpServer::json(200, "{}"));
    // A 307 keeps the method, so a followed redirect would arrive as POST /steal, where a reply
    // waits and the exchange would succeed.
    FakeHttpServer::Reply redirect = FakeHttpServer::json(307, {});
    redirect.headers.append(qMakePair(QByteArray("Location"), elsewhere.url("/steal").toEncoded()));

    QNetworkRequest bearer(server.url("/r"));
    bearer.setRawHeader("Authorization", "Bearer token");
    server.enqueue("POST", "/r", redirect);
    EXPECT_TRUE(exchange(bearer).isTransportFailure());

    // Here no header gives the secret away, so the option alone has to stop the redirect.
    HttpCall::Options secret;
    secret.carriesSecret = true;
    server.enqueue("POST", "/r", redirect);
    EXPECT_TRUE(exchange(QNetworkRequest(server.url("/r")), secret).isTransportFailure());

    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST(HttpResult, BodiesThatAreNotAnObjectReadAsEmpty)
{
    for (const QByteArray& body : {QByteArray(), QByteArray("7"), QByteArray("[1]"), QByteArray("\"x\""),
                                   QByteArray("<html></html>"), QByteArray("{\"a\":")}) {
        HttpResult result{200, body, {}};
        EXPECT_TRUE(result.jsonObject().isEmpty()) << body.toStdString();
    }
    // The status plays no part: the body of a 400 is read as well.
    HttpResult object{400, R"({"a":1})", {}};
    EXPECT_EQ(object.jsonObject().value("a").toInt(), 1);
}

TEST(HttpResult, TheErrorMessageIsATextInsideAnErrorObject)
{
    // An empty message is still a message and gives an empty text, while a number, a missing error
    // object or an outer array gives nullopt.
    const struct {
        QByteArray body;
        std::optional<QString> message;
    } cases[] = {
        {R"({"error":{"code":"x","message":"Quota used up"}})", QStringLiteral("Quota used up")},
        {R"({"error":{"message":""}})", QString()},
        {R"({"error":{"message":7}})", std::nullopt},
        {R"({"error":"Quota used up"})", std::nullopt},
        {R"({"message":"Quota used up"})", std::nullopt},
        {R"([{"error":{"message":"x"}}])", std::nullopt},
        {"<html>Bad gateway</html>", std::nullopt},
    };
    for (const auto& c : cases) {
        HttpResult result{500, c.body, {}};
        EXPECT_EQ(result.errorMessage(), c.message) << c.body.toStdString();
    }
}

} // namespace
} // namespace korvel
