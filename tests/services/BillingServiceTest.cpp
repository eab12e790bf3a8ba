/*
 * Runs BillingService against a fake HTTP backend and reads back its plan, its error sentence and
 * its working flag. A test queues a reply for a method and path, starts an operation and waits
 * until the completion callback sets a flag, because answers arrive asynchronously. Every test
 * gets a new fixture, but within a test the service's plan and error and the backend's list of
 * requests carry over from call to call. For that reason the table of plans builds a new service
 * per row, while the checkout table reuses one and checks at its end that no plan has appeared.
 */
#include "FakeAccount.h"
#include "RecordingUrlOpener.h"
#include "WaitUntil.h"
#include "services/BillingService.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using Plan = BillingService::Plan;

// A signed-in window's account whose token is good until 2100, a fake
// backend under "/dev" and a browser that only records.
class BillingServiceTest : public ::testing::Test {
protected:
    BillingServiceTest()
    {
        account.session.setUrlOpener(browser);
        account.secrets.set(QStringLiteral("id-token"), QStringLiteral("cognito_id_token"));
        account.secrets.set(QStringLiteral("refresh"), QStringLiteral("cognito_refresh_token"));
        // The expiry is stored as text, in seconds since 1970.
        account.secrets.set(QStringLiteral("4102444800.0"), QStringLiteral("cognito_token_expiry"));
        // Comes last, because the secrets it restores the session from must be in place by then.
        auth.restore();
    }

    // Fetches the plan and waits for the end. The callback writes to a local by reference, so the
    // helper must not return normally before it has run. A failed ASSERT leaves just this helper,
    // and the calling test goes on.
    void refresh()
    {
        bool done = false;
        billing.refreshPlan(base, auth, nullptr, [&] { done = true; });
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
    }
    // Takes a member pointer so that openCheckout and openPortal, which share a signature, go
    // through the same checks of the working flag.
    void run(void (BillingService::*operation)(const QUrl&, AuthManager&, std::function<void()>))
    {
        bool done = false;
        (billing.*operation)(base, auth, [&] { done = true; });
        // The callback may already have run inside the call, so the flag has to be set only while
        // done is still false.
        EXPECT_TRUE(billing.isWorking() || done);
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
        EXPECT_FALSE(billing.isWorking());
    }

    test::FakeAccount account;
    test::RecordingUrlOpener browser;
    test::FakeHttpServer backend;
    // Members are built in the order they are declared: this reference needs account above it, and
    // base needs backend.
    AuthManager& auth = account.window();
    BillingService billing;
    QUrl base = backend.url(QStringLiteral("/dev"));
};

TEST_F(BillingServiceTest, RefreshReadsThePlanAndKeepsItOnAnythingElse)
{
    struct Case {
        int status;
        QByteArray body;
        std::optional<Plan> before;
        std::optional<Plan> after;
    };
    // In a 200 reply, a string under "plan" sets the plan: exactly "pro" means pro, and the other
    // strings tried, "Pro" and "" among them, mean free. A missing key, a number, an array or a
    // 500 leaves the earlier plan as it was, even if that was none.
    const Case cases[] = {
        {200, R"({"plan":"pro"})", std::nullopt, Plan::pro},
        {200, R"({"plan":"Pro"})", Plan::pro, Plan::free},
        {200, R"({"plan":""})", Plan::pro, Plan::free},
        {200, R"({"plan":"free"})", std::nullopt, Plan::free},
        {200, R"({"tier":"pro"})", Plan::free, Plan::free},
        {200, R"({"plan":1})", std::nullopt, std::nullopt},
        {200, R"(["pro"])", Plan::free, Plan::free},
        {500, R"({"plan":"pro"})", Plan::free, Plan::free},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " " + std::to_string(c.status));
        // A new service per row, so that a row without an earlier plan really starts with none.
        BillingService fresh;
        // The earlier plan comes from a complete refresh, which has to use up its own queued reply
        // before the row's reply is queued.
        if (c.before) {
            backend.enqueue("GET", "/dev/api/billing/status",
                            test::FakeHttpServer::json(200, c.before == Plan::pro ? R"({"plan":"pro"})"
                                                                                  : R"({"plan":"free"})"));
            bool done = false;
            fresh.refreshPlan(base, auth, nullptr, [&] { done = true; });
            ASSERT_TRUE(test::waitUntil([&] { return done; }));
        }
        backend.enqueue("GET", "/dev/api/billing/status", test::FakeHttpServer::json(c.status, c.body));
        bool done = false;
        fresh.refreshPlan(base, auth, nullptr, [&] { done = true; });
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
        EXPECT_EQ(fresh.plan(), c.after);
    }
    const test::FakeHttpServer::Request& last = backend.requests().last();
    EXPECT_EQ(last.method, "GET");
    EXPECT_EQ(last.target, "/dev/api/billing/status");
    // The token is the value that the fixture stored under cognito_id_token.
    EXPECT_EQ(last.header("Authorization"), "Bearer id-token");
}

TEST_F(BillingServiceTest, SignedOutRefreshClearsThePlanWithoutARequest)
{
    backend.enqueue("GET", "/dev/api/billing/status", test::FakeHttpServer::json(200, R"({"plan":"pro"})"));
    refresh();
    // Makes sure there is a plan to lose, or the check for none below would pass without any
    // clearing.
    ASSERT_EQ(billing.plan(), Plan::pro);
    auth.signOut();
    refresh();
    EXPECT_EQ(billing.plan(), std::nullopt);
    // The one request is the refresh made while signed in. The second refresh still called back,
    // or its wait would have failed.
    EXPECT_EQ(backend.requests().size(), 1);
}

TEST_F(BillingServiceTest, CheckoutAndPortalOpenOnlyHttpsPagesAndWordEveryRefusal)
{
    const QString unexpected = QStringLiteral("Received an unexpected response from the server.");
    struct Case {
        bool portal;
        int status;
        QByteArray body;
        std::optional<QString> message;
        bool opens;
    };
    // A page opens just for status 200 with an https link. An http or javascript link, a missing
    // "url" and a body that isn't JSON share one sentence, and a 201 fails although its link is
    // good. For a 500 the user sees the status and not the server's own "boom". One literal needs
    // the delimiter x, because its text contains a bracket followed by a quote, which would end a
    // plain raw string early.
    const Case cases[] = {
        {false, 200, R"({"url":"https://pay.example.com/c/1"})", std::nullopt, true},
        {true, 200, R"({"url":"https://pay.example.com/p/1"})", std::nullopt, true},
        {false, 200, R"({"url":"http://pay.example.com/c/1"})", unexpected, false},
        {false, 200, R"x({"url":"javascript:alert(1)"})x", unexpected, false},
        {false, 200, R"({"link":"https://pay.example.com"})", unexpected, false},
        {false, 200, "not json", unexpected, false},
        {false, 201, R"({"url":"https://pay.example.com/c/1"})",
         QStringLiteral("Something went wrong (201). Please try again."), false},
        {false, 401, "{}", QStringLiteral("Your sign-in session has expired. Please sign in again."), false},
        {true, 404, "{}", QStringLiteral("No subscription found for this account."), false},
        {false, 500, R"({"error":{"message":"boom"}})", QStringLiteral("Something went wrong (500). Please try again."),
         false},
        {false, 503, "{}", QStringLiteral("Billing isn't available yet. Please try again later."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " " + std::to_string(c.status));
        // The recorder keeps adding to its list, so it is emptied to make the count below belong
        // to this row alone.
        browser.opened.clear();
        const QByteArray path = c.portal ? "/dev/api/billing/portal" : "/dev/api/billing/checkout";
        backend.enqueue("POST", path, test::FakeHttpServer::json(c.status, c.body));
        run(c.portal ? &BillingService::openPortal : &BillingService::openCheckout);
        EXPECT_EQ(billing.errorMessage(), c.message);
        EXPECT_EQ(browser.opened.size(), c.opens ? 1 : 0);
        const test::FakeHttpServer::Request& request = backend.requests().last();
        EXPECT_EQ(request.target, path);
        EXPECT_EQ(request.header("Authorization"), "Bearer id-token");
        // The POST has no body and so declares no content type; the token alone tells the server
        // who is asking.
        EXPECT_TRUE(request.body.isEmpty());
        EXPECT_FALSE(request.hasHeader("Content-Type"));
    }
    // Opening a page says nothing about the plan, so after all rows it is still unknown.
    EXPECT_EQ(billing.plan(), std::nullopt);
}

TEST_F(BillingServiceTest, AConflictMeansProAndAFailedBrowserIsSaid)
{
    // A 409 does two things: it leaves a sentence and sets the plan to pro without a further
    // status request.
    backend.enqueue("POST", "/dev/api/billing/checkout", test::FakeHttpServer::json(409, "{}"));
    run(&BillingService::openCheckout);
    EXPECT_EQ(billing.errorMessage(), QStringLiteral("You're already on Pro."));
    EXPECT_EQ(billing.plan(), Plan::pro);

    // The link is a good one, so the failure stems from the browser alone, and its sentence
    // replaces the one left by the 409.
    browser.succeeds = false;
    backend.enqueue("POST", "/dev/api/billing/portal",
                    test::FakeHttpServer::json(200, R"({"url":"https://pay.example.com/p"})"));
    run(&BillingService::openPortal);
    EXPECT_EQ(billing.errorMessage(), QStringLiteral("Couldn't open your browser."));
}

TEST_F(BillingServiceTest, NoTokenOrNoNetworkLeavesOneSentence)
{
    // An account ground whose keychain holds nothing.
    test::FakeAccount empty;
    AuthManager& signedOut = empty.window();
    bool done = false;
    // Called directly, because run() is tied to the fixture's signed-in account.
    billing.openCheckout(base, signedOut, [&] { done = true; });
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_EQ(billing.errorMessage(), QStringLiteral("Please sign in to manage your plan."));
    EXPECT_FALSE(billing.isWorking());
    EXPECT_TRUE(backend.requests().isEmpty());

    // This account does have a token, so the call gets as far as the connection, which a closed
    // port refuses.
    base = test::FakeHttpServer::closedPortUrl();
    run(&BillingService::openCheckout);
    EXPECT_EQ(billing.errorMessage(), QStringLiteral("Couldn't reach Korvel. Check your connection and try again."));
}

TEST_F(BillingServiceTest, WorkingLastsForTheRequestAndARefreshOfAGoneContextIsDropped)
{
    // Holding the reply keeps the request open, so the working flag can be checked in between. An
    // immediate reply could arrive before the check.
    backend.enqueue("POST", "/dev/api/billing/checkout", test::FakeHttpServer::hold(test::FakeHttpServer::json(404, "{}")));
    bool done = false;
    billing.openCheckout(base, auth, [&] { done = true; });
    ASSERT_TRUE(test::waitUntil([&] { return backend.heldCount() == 1; }));
    EXPECT_TRUE(billing.isWorking());
    EXPECT_EQ(billing.errorMessage(), std::nullopt);
    backend.releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_FALSE(billing.isWorking());

    backend.enqueue("GET", "/dev/api/billing/status", test::FakeHttpServer::hold(test::FakeHttpServer::json(200, R"({"plan":"pro"})")));
    // Held by pointer so that it can be destroyed while the request is under way. No completion
    // callback is passed, so the wait below watches the backend instead.
    auto context = std::make_unique<QObject>();
    billing.refreshPlan(base, auth, context.get());
    ASSERT_TRUE(test::waitUntil([&] { return backend.heldCount() == 1; }));
    context.reset();
    backend.releaseHeld();
    // The released "pro" belongs to a context that is gone. A later refresh with its own reply
    // must still finish, and its "free" is the plan that stands.
    backend.enqueue("GET", "/dev/api/billing/status", test::FakeHttpServer::json(200, R"({"plan":"free"})"));
    refresh();
    EXPECT_EQ(billing.plan(), Plan::free);
}

} // namespace
} // namespace korvel
