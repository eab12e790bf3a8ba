/*
 * Checks the client that posts JSON requests to a Cognito user pool: which regions may form a host
 * name, what is sent, and how an answer becomes a UserPoolReply. The fixture's helper turns the
 * callback into a return value by waiting for it. Most tests queue a reply on the FakeAccount's
 * local server, make the call, then read the outcome or the recorded request. Answers fall into
 * three outcomes that callers can tell apart: success, a refusal with type and message, and a
 * transport failure where no reply came.
 */
#include "FakeAccount.h"
#include "WaitUntil.h"
#include "account/UserPoolClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <optional>

namespace korvel {
namespace {

using test::FakeHttpServer;

class UserPoolClientTest : public ::testing::Test {
protected:
    UserPoolReply call(const QJsonObject& body = {{"A", 1}})
    {
        std::optional<UserPoolReply> reply;
        UserPoolClient::call(account.session, account.settings.preferences(),
                             "AWSCognitoIdentityProviderService.SignUp", body, &context,
                             [&](const UserPoolReply& r) { reply = r; });
        EXPECT_TRUE(test::waitUntil([&] { return reply.has_value(); }));
        // After a timeout the failure is already recorded, and the default reply lets the test go
        // on without reading an empty optional.
        return reply.value_or(UserPoolReply{});
    }

    test::FakeAccount account;
    QObject context;
};

TEST(UserPoolEndpoint, OnlyRegionsThatFormAHost)
{
    EXPECT_EQ(UserPoolClient::endpoint("us-east-1"), QUrl("https://cognito-idp.us-east-1.amazonaws.com/"));
    EXPECT_EQ(UserPoolClient::endpoint("eu-central-1"), QUrl("https://cognito-idp.eu-central-1.amazonaws.com/"));
    // The region is put inside a host name, so a character that ends or splits the host would
    // change where requests go: with "evil.com/x?" the host would stop at "cognito-idp.evil.com".
    // Capitals, spaces, dots and non-ASCII letters are refused as well. The last entry is UTF-8,
    // hence the conversion below.
    for (const char* region : {"", " ", "x/evil.com#", "evil.com/x?", "US-EAST-1", "us east 1", "a.b",
                               "us-east-1@evil.com", "us-east-1:80", "\xc3\xa9u"})
        EXPECT_FALSE(UserPoolClient::endpoint(QString::fromUtf8(region)).has_value()) << region;
}

TEST_F(UserPoolClientTest, SendsOneCompactPostWithTheTargetAndNoCredentials)
{
    account.pool.enqueue("POST", "/", FakeHttpServer::json(200, R"({"UserConfirmed":false})"));
    // The outer spaces and capitals of the name must arrive unchanged. Its leading space follows a
    // quote, not a colon, so it doesn't trip the check for spacing further down.
    const QJsonObject body{{"ClientId", "testclient"}, {"Username", " Ann@Example.com "},
                           {"UserAttributes", QJsonArray{QJsonObject{{"Name", "email"}}}}};
    const UserPoolReply reply = call(body);
    EXPECT_EQ(reply.outcome, UserPoolReply::Outcome::Success);
    EXPECT_EQ(reply.object.value("UserConfirmed"), QJsonValue(false));

    ASSERT_EQ(account.pool.requests().size(), 1);
    const FakeHttpServer::Request& request = account.pool.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/");
    EXPECT_EQ(request.header("Content-Type"), "application/x-amz-json-1.1");
    EXPECT_EQ(request.header("X-Amz-Target"), "AWSCognitoIdentityProviderService.SignUp");
    EXPECT_FALSE(request.hasHeader("Authorization"));
    // Compared as parsed objects, so the order of the keys doesn't matter.
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), body);
    // Compact: no spacing after separators, no line breaks.
    EXPECT_FALSE(request.body.contains("\": ") || request.body.contains(", \"")) << request.body.toStdString();
    EXPECT_FALSE(request.body.contains('\n'));
}

TEST_F(UserPoolClientTest, RepliesMapToOutcomes)
{
    // The rows sit on the edges of the rules. Status 299 is still a success and 300 is not. A
    // success body that is no JSON object gives an empty object instead of an error. The error
    // type is what follows the last "#", so "a#b#" gives an empty type. "message" is tried before
    // "Message", and values that are not text count as missing, which leaves "UnknownError" and
    // "Request failed."
    const struct {
        int status;
        QByteArray body;
        UserPoolReply::Outcome outcome;
        const char* type;
        const char* message;
    } cases[] = {
        {200, "<html>not json</html>", UserPoolReply::Outcome::Success, "", ""},
        {299, "[1,2]", UserPoolReply::Outcome::Success, "", ""},
        {400, R"({"__type":"NotAuthorizedException","message":"Incorrect username or password."})",
         UserPoolReply::Outcome::Refused, "NotAuthorizedException", "Incorrect username or password."},
        {400, R"({"__type":"com.amazonaws#UserNotFoundException","message":"m"})", UserPoolReply::Outcome::Refused,
         "UserNotFoundException", "m"},
        {400, R"({"__type":"a#b#","Message":"Capital"})", UserPoolReply::Outcome::Refused, "", "Capital"},
        {400, R"({"__type":7,"message":7,"Message":false})", UserPoolReply::Outcome::Refused, "UnknownError",
         "Request failed."},
        {500, "<html>Bad gateway</html>", UserPoolReply::Outcome::Refused, "UnknownError", "Request failed."},
        {300, R"({"message":"moved"})", UserPoolReply::Outcome::Refused, "UnknownError", "moved"},
    };
    for (const auto& c : cases) {
        account.pool.enqueue("POST", "/", FakeHttpServer::json(c.status, c.body));
        const UserPoolReply reply = call();
        EXPECT_EQ(reply.outcome, c.outcome) << c.status << ' ' << c.body.toStdString();
        // The type and message columns mean nothing for a success, so only the object is checked
        // there.
        if (c.outcome == UserPoolReply::Outcome::Success) {
            EXPECT_TRUE(reply.object.isEmpty());
        } else {
            EXPECT_EQ(reply.error.type, QString::fromUtf8(c.type)) << c.body.toStdString();
            EXPECT_EQ(reply.error.message, QString::fromUtf8(c.message)) << c.body.toStdString();
        }
    }
}

TEST_F(UserPoolClientTest, ABadRegionSendsNothing)
{
    for (const char* region : {" ", "x/evil.com#"}) {
        // The region is read from the preferences at each call, so a change takes effect without a
        // new session.
        account.settings.preferences().setValue("cognito_region", QString::fromLatin1(region));
        const UserPoolReply reply = call();
        EXPECT_EQ(reply.outcome, UserPoolReply::Outcome::Refused);
        EXPECT_EQ(reply.error.type, "ConfigError");
        EXPECT_EQ(reply.error.message, "Invalid Cognito region/endpoint.");
    }
    // Checked after both regions: the refusal is made locally, before anything goes to the server.
    EXPECT_TRUE(account.pool.requests().isEmpty());
}

TEST_F(UserPoolClientTest, NoReplyIsATransportFailure)
{
    // Nothing listens on this port, so the connection fails without any HTTP status to judge.
    account.session.setUserPoolEndpoint(FakeHttpServer::closedPortUrl());
    const UserPoolReply reply = call();
    EXPECT_EQ(reply.outcome, UserPoolReply::Outcome::TransportFailure);
    // Only the presence of a failure text is checked, not its wording.
    EXPECT_FALSE(reply.failure.isEmpty());
}

} // namespace
} // namespace korvel
