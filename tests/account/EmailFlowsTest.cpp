/*
 * Runs the e-mail flows of AuthManager against a fake user pool and checks both the requests sent
 * and the state left behind. A test queues a reply, run() starts a flow and waits for its
 * completion, and the checks then read the AuthManager, the recorded requests and the secret
 * store. The flows sit in one table, which later tests address by index. Two tests go without a
 * prompt reply: one uses a closed port, the other holds the request open.
 */
#include "FakeAccount.h"
#include "WaitUntil.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::FakeAccount;
using test::FakeHttpServer;

// The outer spaces and the capitals are there on purpose: trimming or lower-casing the address
// anywhere would make the comparisons below fail.
const QString ann = QStringLiteral(" Ann@Example.com ");

class EmailFlowsTest : public ::testing::Test {
protected:
    // Runs one flow to its end.
    void run(const std::function<void(AuthManager&, QObject*, AuthManager::Done)>& flow)
    {
        bool finished = false;
        // The context is a fixture member and outlives the wait, so the completion is not dropped
        // here as it is in the last test.
        flow(auth, &context, [&] { finished = true; });
        ASSERT_TRUE(test::waitUntil([&] { return finished; }));
    }
    QJsonObject lastBody() const
    {
        // Takes the latest recorded request, so at least one must have arrived; last() needs a
        // list that is not empty.
        return QJsonDocument::fromJson(account.pool.requests().last().body).object();
    }

    // Declared before auth, because members are initialised in this order and auth is bound by
    // calling window() on it.
    FakeAccount account;
    AuthManager& auth = account.window();
    QObject context;
};

using Flow = std::function<void(AuthManager&, QObject*, AuthManager::Done)>;

// A flow together with the request it must produce. The body is compared as a JSON object, so the
// order of keys in the sent text does not matter.
struct FlowCase {
    const char* name;
    Flow flow;
    const char* target;
    QJsonObject body;
};

// The order is part of the contract, because tests below pick entries by index: 0 sign in, 1 sign
// up, 2 confirm sign-up, 3 forgot password, 4 confirm the new password. Add new flows at the end,
// or adjust those indexes.
const FlowCase flows[] = {
    {"signIn", [](AuthManager& a, QObject* c, AuthManager::Done d) { a.signInWithEmail(ann, "pw 1", c, d); },
     "AWSCognitoIdentityProviderService.InitiateAuth",
     {{"AuthFlow", "USER_PASSWORD_AUTH"}, {"ClientId", "testclient"},
      {"AuthParameters", QJsonObject{{"USERNAME", ann}, {"PASSWORD", "pw 1"}}}}},
    {"signUp", [](AuthManager& a, QObject* c, AuthManager::Done d) { a.signUpWithEmail(ann, "pw 1", c, d); },
     "AWSCognitoIdentityProviderService.SignUp",
     {{"ClientId", "testclient"}, {"Username", ann}, {"Password", "pw 1"},
      {"UserAttributes", QJsonArray{QJsonObject{{"Name", "email"}, {"Value", ann}}}}}},
    {"confirmSignUp", [](AuthManager& a, QObject* c, AuthManager::Done d) { a.confirmSignUp(ann, "123456", c, d); },
     "AWSCognitoIdentityProviderService.ConfirmSignUp",
     {{"ClientId", "testclient"}, {"Username", ann}, {"ConfirmationCode", "123456"}}},
    {"forgotPassword", [](AuthManager& a, QObject* c, AuthManager::Done d) { a.forgotPassword(ann, c, d); },
     "AWSCognitoIdentityProviderService.ForgotPassword", {{"ClientId", "testclient"}, {"Username", ann}}},
    {"confirmForgotPassword",
     [](AuthManager& a, QObject* c, AuthManager::Done d) { a.confirmForgotPassword(ann, "123456", "new pw 2", c, d); },
     "AWSCognitoIdentityProviderService.ConfirmForgotPassword",
     {{"ClientId", "testclient"}, {"Username", ann}, {"ConfirmationCode", "123456"}, {"Password", "new pw 2"}}},
};

TEST_F(EmailFlowsTest, EachFlowSendsItsTargetAndArgumentsUnchanged)
{
    for (const FlowCase& c : flows) {
        // The reply is queued before the flow starts. An empty object is enough, as this test
        // looks at what was sent and not at how the flow ended.
        account.pool.enqueue("POST", "/", FakeHttpServer::json(200, "{}"));
        run(c.flow);
        const FakeHttpServer::Request& request = account.pool.requests().last();
        EXPECT_EQ(request.header("X-Amz-Target"), c.target) << c.name;
        EXPECT_EQ(lastBody(), c.body) << c.name;
    }
}

TEST_F(EmailFlowsTest, SignInStoresTheTokenSetAndSignsIn)
{
    const QString idToken = FakeAccount::idTokenExpiringAt(1700007200.0);
    account.pool.enqueue("POST", "/", FakeAccount::tokenReply({{"IdToken", idToken}, {"AccessToken", "access"},
                                                               {"RefreshToken", "refresh"}, {"ExpiresIn", 3600}}));
    // Planted so that the check below shows a successful sign-in clearing the confirmation step.
    auth.setNeedsConfirmation(true);
    run(flows[0].flow);
    EXPECT_TRUE(auth.isSignedIn());
    EXPECT_EQ(auth.email(), ann);
    EXPECT_FALSE(auth.isAuthenticating());
    EXPECT_FALSE(auth.authError().has_value());
    EXPECT_FALSE(auth.needsConfirmation());
    EXPECT_EQ(account.secrets.get("cognito_id_token"), idToken);
    EXPECT_EQ(account.secrets.get("cognito_access_token"), QStringLiteral("access"));
    EXPECT_EQ(account.secrets.get("cognito_refresh_token"), QStringLiteral("refresh"));
    // The expiry follows the id token's own time, 1700007200. Counting the reply's 3600 seconds
    // from the fake clock's 1700000000 would have given 1700003600 instead. It is stored as text
    // with one decimal.
    EXPECT_EQ(account.secrets.get("cognito_token_expiry"), QStringLiteral("1700007200.0"));
    EXPECT_EQ(account.secrets.get("cognito_email"), ann);
}

TEST_F(EmailFlowsTest, FailuresLeaveASentenceAndTheTokensAlone)
{
    // Here flow is an index into flows. A failure need not be an HTTP error: the challenge row
    // answers with status 200 and still has to end with a sentence and no sign-in.
    const struct {
        const char* name;
        int flow;
        FakeHttpServer::Reply reply;
        QString error;
        bool needsConfirmation;
    } cases[] = {
        {"wrong password", 0, FakeAccount::refusal("NotAuthorizedException", "Incorrect username or password."),
         "Incorrect email or password.", false},
        {"unconfirmed", 0, FakeAccount::refusal("UserNotConfirmedException", "User is not confirmed."),
         "Please confirm your account \u2014 enter the code we emailed you.", true},
        {"challenge", 0, FakeHttpServer::json(200, R"({"ChallengeName":"NEW_PASSWORD_REQUIRED"})"),
         "Additional verification is required.", false},
        {"registered", 1, FakeAccount::refusal("UsernameExistsException", "x"),
         "An account with that email already exists.", false},
        {"wrong code", 2, FakeAccount::refusal("CodeMismatchException", "x"),
         "That code is incorrect. Please try again.", false},
        {"old code", 4, FakeAccount::refusal("ExpiredCodeException", "x"),
         "That code has expired. Request a new one.", false},
        {"weak password", 4, FakeAccount::refusal("InvalidPasswordException", "x"),
         "Password doesn't meet the requirements (min 8 chars, letters + numbers).", false},
        {"service words", 3, FakeAccount::refusal("InvalidParameterException", "Username should be an email."),
         "Username should be an email.", false},
    };
    for (const auto& c : cases) {
        // All rows share one AuthManager. Without this reset, the flag and address set by the
        // unconfirmed row would still be there in the challenge row and fail its checks.
        auth.setNeedsConfirmation(false);
        auth.setEmail(std::nullopt);
        account.pool.enqueue("POST", "/", c.reply);
        run(flows[c.flow].flow);
        EXPECT_EQ(auth.authError(), c.error) << c.name;
        EXPECT_FALSE(auth.isAuthenticating()) << c.name;
        EXPECT_FALSE(auth.isSignedIn()) << c.name;
        EXPECT_EQ(auth.needsConfirmation(), c.needsConfirmation) << c.name;
        // The address is remembered just where the confirmation step needs it, so both
        // expectations hang on one field.
        EXPECT_EQ(auth.email().has_value(), c.needsConfirmation) << c.name;
    }
    // Checked once after the loop, which covers all rows: a token stored by any of them and left
    // there would show up here.
    EXPECT_EQ(account.secrets.size(), 0);
}

TEST_F(EmailFlowsTest, SuccessfulStepsMoveThroughConfirmation)
{
    // The reply claims the user is confirmed, yet the confirmation step is expected all the same,
    // so that field does not decide what comes next.
    account.pool.enqueue("POST", "/", FakeHttpServer::json(200, R"({"UserConfirmed":true})"));
    run(flows[1].flow);
    EXPECT_TRUE(auth.needsConfirmation());
    EXPECT_EQ(auth.email(), ann);
    EXPECT_FALSE(auth.authError().has_value());
    EXPECT_FALSE(auth.isSignedIn());
    EXPECT_EQ(account.secrets.size(), 0);

    account.pool.enqueue("POST", "/", FakeHttpServer::json(200, "{}"));
    // Confirming ends the step but brings no tokens, so the user is still signed out and has to
    // sign in separately.
    run(flows[2].flow);
    EXPECT_FALSE(auth.needsConfirmation());
    EXPECT_FALSE(auth.authError().has_value());
    EXPECT_FALSE(auth.isSignedIn());

    // Cleared because sign-up already left this same address behind. Otherwise the check could not
    // tell whether the forgot-password flow set it.
    auth.setEmail(std::nullopt);
    account.pool.enqueue("POST", "/", FakeHttpServer::json(200, "{}"));
    run(flows[3].flow);
    EXPECT_EQ(auth.email(), ann);
    EXPECT_FALSE(auth.authError().has_value());
}

TEST_F(EmailFlowsTest, NetworkOffShowsThePlatformsSentence)
{
    // Nothing listens on this port, so the connection fails and no reply needs queuing. The
    // endpoint must be moved before the flow starts.
    account.session.setUserPoolEndpoint(FakeHttpServer::closedPortUrl());
    run(flows[0].flow);
    // The wording differs between platforms, so only its presence is checked. This assertion also
    // guards the dereference on the next line.
    ASSERT_TRUE(auth.authError().has_value());
    EXPECT_FALSE(auth.authError()->isEmpty());
    EXPECT_FALSE(auth.isAuthenticating());
}

TEST_F(EmailFlowsTest, TheCompletionIsDroppedWithItsContext)
{
    // Holding the reply opens a gap between request and answer, in which the context can be
    // destroyed.
    account.pool.enqueue("POST", "/", FakeHttpServer::hold());
    bool ran = false;
    auto owner = std::make_unique<QObject>();
    auth.forgotPassword(ann, owner.get(), [&] { ran = true; });
    // The request must have reached the server before the owner goes away, or the test would not
    // cover a reply that arrives too late.
    ASSERT_TRUE(test::waitUntil([&] { return account.pool.heldCount() == 1; }));
    owner.reset();
    account.pool.releaseHeld();
    // The completion cannot signal the end here, so the wait watches AuthManager's own flag. The
    // flow still finishes and records the address; losing the context silences just the caller.
    ASSERT_TRUE(test::waitUntil([&] { return !auth.isAuthenticating(); }));
    EXPECT_EQ(auth.email(), ann);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace korvel
