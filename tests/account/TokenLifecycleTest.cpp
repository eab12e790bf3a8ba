/*
 * Takes AuthManager through the life of a token set: restoring it, handing out ID tokens,
 * refreshing, signing in and signing out. A test usually fills the secret store of a FakeAccount,
 * queues the replies its pool server will give, calls a window's AuthManager and waits for the
 * callback. It then compares the window's state, the stored secrets and the requests sent. Windows
 * of one FakeAccount share its secrets, clock and server, so an act in one can be observed in
 * another. Time passes only when a test advances the clock, which makes the expiry limits exact.
 */
#include "FakeAccount.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>
#include <optional>

namespace korvel {
namespace {

using test::FakeAccount;
using test::FakeHttpServer;

// Must agree with the time at which the fake clock starts: expected texts such as "1700003600.0"
// are this value plus 3600 seconds.
constexpr double now = 1'700'000'000.0;

class TokenLifecycleTest : public ::testing::Test {
protected:
    // The token set a sign-in left in the keychain, expiring `lifetime`
    // seconds from now.
    void storeSignIn(double lifetime, const QString& refresh = QStringLiteral("refresh-1"))
    {
        // Written straight into the store, not through an AuthManager, so a window knows of these
        // tokens only once it reads the store.
        account.secrets.set(FakeAccount::idTokenExpiringAt(now + lifetime), "cognito_id_token");
        account.secrets.set("access-1", "cognito_access_token");
        account.secrets.set(refresh, "cognito_refresh_token");
        // One decimal in fixed notation: a lifetime of 31 is stored as "1700000031.0", and -100 as
        // "1699999900.0".
        account.secrets.set(QString::number(now + lifetime, 'f', 1), "cognito_token_expiry");
        account.secrets.set("ann@example.com", "cognito_email");
    }
    void restore(AuthManager& auth)
    {
        bool finished = false;
        auth.restore(&context, [&] { finished = true; });
        // A failed ASSERT leaves only this helper, not the calling test, so callers check the
        // signed-in state themselves where they depend on it.
        ASSERT_TRUE(test::waitUntil([&] { return finished; }));
    }
    std::optional<QString> freshIdToken(AuthManager& auth)
    {
        // Kept apart from the token, because an answer without a token is a valid outcome and must
        // end the wait too.
        bool finished = false;
        std::optional<QString> token;
        auth.freshIdToken(&context, [&](std::optional<QString> t) {
            token = t;
            finished = true;
        });
        EXPECT_TRUE(test::waitUntil([&] { return finished; }));
        return token;
    }
    // Sign-ins post to the same path as refreshes, so this count means refreshes only in tests
    // that don't sign in by password.
    QList<FakeHttpServer::Request> refreshes() const { return account.pool.requestsTo("POST", "/"); }

    FakeAccount account;
    QObject context;
};

TEST_F(TokenLifecycleTest, ATokenIsRefreshedFromThirtySecondsBeforeItsExpiry)
{
    // With 31 seconds left the token is one second outside the margin, so the stored one is handed
    // out and no request is sent.
    storeSignIn(31);
    AuthManager& auth = account.window();
    const QString stored = *account.secrets.get("cognito_id_token");
    EXPECT_EQ(freshIdToken(auth), stored);
    EXPECT_TRUE(refreshes().isEmpty());

    // Now exactly 30 seconds are left. The limit itself already counts as due, so the same call
    // refreshes.
    account.clock.advance(1);
    const QString renewed = FakeAccount::idTokenExpiringAt(now + 3600);
    account.pool.enqueue("POST", "/", FakeAccount::tokenReply({{"IdToken", renewed}, {"AccessToken", "access-2"}}));
    EXPECT_EQ(freshIdToken(auth), renewed);
    ASSERT_EQ(refreshes().size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(refreshes().first().body).object();
    EXPECT_EQ(body, (QJsonObject{{"AuthFlow", "REFRESH_TOKEN_AUTH"}, {"ClientId", "testclient"},
                                 {"AuthParameters", QJsonObject{{"REFRESH_TOKEN", "refresh-1"}}}}));
    // Handing out a token never signs the window in.
    EXPECT_FALSE(auth.isSignedIn());
    EXPECT_EQ(account.secrets.get("cognito_id_token"), renewed);
    EXPECT_EQ(account.secrets.get("cognito_access_token"), QStringLiteral("access-2"));
    // Without a rotated refresh token the held one stays and is written again.
    EXPECT_EQ(account.secrets.get("cognito_refresh_token"), QStringLiteral("refresh-1"));
    // The exp claim of the renewed token, 1700000000 + 3600, becomes the stored expiry.
    EXPECT_EQ(account.secrets.get("cognito_token_expiry"), QStringLiteral("1700003600.0"));
}

struct RestoreCase {
    const char* name;
    // In this and the next two fields, no value means that the item is not stored at all. That
    // differs from an empty text, which is stored and must be treated as present.
    std::optional<QString> idToken;
    std::optional<QString> expiry;
    std::optional<QString> refresh;
    // Left unset in the rows that expect no request.
    std::optional<FakeHttpServer::Reply> refreshReply;
    bool signedIn;
    int requests;
};

TEST_F(TokenLifecycleTest, RestoreAcceptsRefreshesOrStaysSignedOut)
{
    const QString valid = FakeAccount::idTokenExpiringAt(now + 600);
    const FakeHttpServer::Reply renewed = FakeAccount::tokenReply({{"IdToken", valid}});
    const FakeHttpServer::Reply refused = FakeAccount::refusal("NotAuthorizedException", "Refresh Token has expired");
    // The stored expiry text decides, not the token's own exp claim: the ID token is good for 600
    // seconds in every row that stores a non-empty one, yet "soon", "nan" and "1e308" count as
    // expired. What happens next depends on the refresh token. Without one the window stays signed
    // out and sends nothing, while an empty one still counts and is sent.
    const RestoreCase cases[] = {
        {"nothing stored", {}, {}, {}, {}, false, 0},
        {"fresh token", valid, "1700000600.0", {}, {}, true, 0},
        {"empty token refreshes", QString(), "1700000600.0", "r", renewed, true, 1},
        {"expiry not a number, no refresh token", valid, "soon", {}, {}, false, 0},
        {"expiry nan refreshes", valid, "nan", "r", renewed, true, 1},
        {"expiry 1e308 refreshes", valid, "1e308", "r", renewed, true, 1},
        {"expired, empty refresh token counts", valid, "1700000000.0", QString(), renewed, true, 1},
        {"expired, refresh refused", valid, "1700000000.0", "r", refused, false, 1},
        {"expired, refresh reply without tokens", valid, "1700000000.0", "r", FakeHttpServer::json(200, "{}"), false, 1},
    };
    for (const RestoreCase& c : cases) {
        // A new account for each row, so neither stored items nor the request count carry over
        // from the row before.
        FakeAccount fresh;
        fresh.secrets.set("ann@example.com", "cognito_email");
        if (c.idToken)
            fresh.secrets.set(*c.idToken, "cognito_id_token");
        if (c.expiry)
            fresh.secrets.set(*c.expiry, "cognito_token_expiry");
        if (c.refresh)
            fresh.secrets.set(*c.refresh, "cognito_refresh_token");
        if (c.refreshReply)
            fresh.pool.enqueue("POST", "/", *c.refreshReply);
        AuthManager& auth = fresh.window();
        bool finished = false;
        auth.restore(&context, [&] { finished = true; });
        ASSERT_TRUE(test::waitUntil([&] { return finished; })) << c.name;
        EXPECT_EQ(auth.isSignedIn(), c.signedIn) << c.name;
        // The email is stored in every row, so an empty result shows that a signed-out window
        // doesn't expose it.
        EXPECT_EQ(auth.email(), c.signedIn ? std::optional<QString>("ann@example.com") : std::nullopt) << c.name;
        // Counts every request the server saw, not just refreshes, so a row with 0 proves that
        // restoring stayed off the network.
        EXPECT_EQ(fresh.pool.requests().size(), c.requests) << c.name;
        // A restore that ends signed out keeps what is stored.
        EXPECT_EQ(fresh.secrets.get("cognito_refresh_token"), c.refresh) << c.name;
        EXPECT_FALSE(auth.authError().has_value()) << c.name;
    }
}

TEST_F(TokenLifecycleTest, StoredExpiryFollowsExpThenExpiresInThenAnHour)
{
    // Sources are tried in order and added to the clock's 1700000000 where they are durations. A
    // readable exp of 1700000500.25 is taken as it is, ahead of ExpiresIn. With an unreadable
    // token, ExpiresIn 60 gives 1700000060.0, and 0.5 keeps its fraction. An out-of-range value is
    // skipped, and with nothing usable left the lifetime is 3600 seconds.
    const struct {
        const char* name;
        QJsonObject record;
        const char* expiry;
    } cases[] = {
        {"exp wins", {{"IdToken", FakeAccount::idTokenExpiringAt(1700000500.25)}, {"ExpiresIn", 3600}},
         "1700000500.25"},
        {"ExpiresIn integer", {{"ExpiresIn", 3600}}, "1700003600.0"},
        {"ExpiresIn double", {{"ExpiresIn", 3600.0}}, "1700003600.0"},
        {"ExpiresIn fraction", {{"ExpiresIn", 0.5}}, "1700000000.5"},
        {"ExpiresIn text", {{"ExpiresIn", "3600"}}, "1700003600.0"},
        {"ExpiresIn too large", {{"ExpiresIn", 1e308}}, "1700003600.0"},
        {"exp unreadable", {{"IdToken", "not.a.jwt"}, {"ExpiresIn", 60}}, "1700000060.0"},
        {"exp out of range", {{"IdToken", FakeAccount::jwt({{"exp", 1e308}})}}, "1700003600.0"},
        {"empty record", {}, "1700003600.0"},
    };
    for (const auto& c : cases) {
        FakeAccount fresh;
        fresh.pool.enqueue("POST", "/", FakeAccount::tokenReply(c.record));
        AuthManager& auth = fresh.window();
        bool finished = false;
        auth.signInWithEmail("ann@example.com", "pw", &context, [&] { finished = true; });
        ASSERT_TRUE(test::waitUntil([&] { return finished; })) << c.name;
        EXPECT_EQ(fresh.secrets.get("cognito_token_expiry"), QString::fromLatin1(c.expiry)) << c.name;
        // The window's own copy must be the same double as the stored text, or it would judge
        // expiry differently from a window that reads the store later.
        EXPECT_EQ(auth.expiry(), QString::fromLatin1(c.expiry).toDouble()) << c.name;
        // This holds for the empty record too: a token reply that carries no tokens still signs
        // the window in.
        EXPECT_TRUE(auth.isSignedIn()) << c.name;
    }
}

TEST_F(TokenLifecycleTest, ASignInWithoutARefreshTokenKeepsTheOneStored)
{
    storeSignIn(-100, "refresh-old");
    AuthManager& auth = account.window();
    // Restored before the reply is queued. These tokens ran out 100 seconds ago, so a restore
    // could ask for a refresh and use up the reply meant for the sign-in below.
    restore(auth);
    account.pool.enqueue("POST", "/", FakeAccount::tokenReply({{"IdToken", "id-2"}}));
    bool finished = false;
    auth.signInWithEmail("ann@example.com", "pw", &context, [&] { finished = true; });
    ASSERT_TRUE(test::waitUntil([&] { return finished; }));
    // The window's copy and the stored one are checked apart, as a sign-in could keep one and lose
    // the other.
    EXPECT_EQ(auth.refreshToken(), QStringLiteral("refresh-old"));
    EXPECT_EQ(account.secrets.get("cognito_refresh_token"), QStringLiteral("refresh-old"));
}

TEST_F(TokenLifecycleTest, ARotatedRefreshTokenIsKept)
{
    storeSignIn(-100);
    account.pool.enqueue("POST", "/", FakeAccount::tokenReply({{"IdToken", "id-2"}, {"RefreshToken", "refresh-2"}}));
    AuthManager& auth = account.window();
    // The window was never restored, so handing out a token has to read the stored set by itself
    // before it can refresh.
    EXPECT_EQ(freshIdToken(auth), QStringLiteral("id-2"));
    EXPECT_EQ(auth.refreshToken(), QStringLiteral("refresh-2"));
    EXPECT_EQ(account.secrets.get("cognito_refresh_token"), QStringLiteral("refresh-2"));
}

TEST_F(TokenLifecycleTest, ARefusedRefreshSignsOutButATransportFailureChangesNothing)
{
    storeSignIn(-100);
    AuthManager& auth = account.window();
    // "id-2" has no readable exp, so ExpiresIn counts and the new expiry is 1700000010. The
    // advance by 60 seconds below puts the clock past it, and the next request for a token must
    // refresh again.
    account.pool.enqueue("POST", "/", FakeAccount::tokenReply({{"IdToken", "id-2"}, {"ExpiresIn", 10}}));
    restore(auth);
    ASSERT_TRUE(auth.isSignedIn());
    account.clock.advance(60);

    // A dropped connection says nothing about whether the refresh token is still good, so the
    // caller gets no token but the window stays signed in.
    account.pool.enqueue("POST", "/", FakeHttpServer::drop());
    EXPECT_FALSE(freshIdToken(auth).has_value());
    EXPECT_TRUE(auth.isSignedIn());

    // Set beforehand so the last check has something to find: a refused refresh clears an older
    // message and puts none of its own in its place.
    auth.setAuthError(QStringLiteral("an earlier sentence"));
    account.pool.enqueue("POST", "/", FakeAccount::refusal("NotAuthorizedException", "Refresh Token has been revoked"));
    EXPECT_FALSE(freshIdToken(auth).has_value());
    EXPECT_FALSE(auth.isSignedIn());
    EXPECT_FALSE(auth.authError().has_value());
    // A later sign-in replaces them; nothing was deleted.
    EXPECT_EQ(account.secrets.get("cognito_refresh_token"), QStringLiteral("refresh-1"));
    EXPECT_EQ(account.secrets.get("cognito_id_token"), QStringLiteral("id-2"));
}

TEST_F(TokenLifecycleTest, ConcurrentCallersShareOneRefresh)
{
    storeSignIn(-100);
    AuthManager& auth = account.window();
    // The reply is held back, so the first refresh is still under way when the second caller asks.
    account.pool.enqueue("POST", "/", FakeHttpServer::hold(FakeAccount::tokenReply({{"IdToken", "id-2"}})));
    std::optional<QString> first, second;
    int answered = 0;
    auth.freshIdToken(&context, [&](std::optional<QString> t) { first = t; ++answered; });
    auth.freshIdToken(&context, [&](std::optional<QString> t) { second = t; ++answered; });
    // One held request means that the refresh has reached the server. Releasing before that would
    // find nothing to release.
    ASSERT_TRUE(test::waitUntil([&] { return account.pool.heldCount() == 1; }));
    account.pool.releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return answered == 2; }));
    EXPECT_EQ(first, QStringLiteral("id-2"));
    EXPECT_EQ(second, QStringLiteral("id-2"));
    // Had each caller started its own refresh, two requests would be recorded here.
    EXPECT_EQ(refreshes().size(), 1);
}

TEST_F(TokenLifecycleTest, AWindowWithoutTokensPicksUpAnotherWindowsSignIn)
{
    // The window exists before the tokens are stored, so it can't have picked them up when it was
    // made. It has to look in the store when asked.
    AuthManager& other = account.window();
    storeSignIn(600);
    EXPECT_EQ(freshIdToken(other), account.secrets.get("cognito_id_token"));
    EXPECT_FALSE(other.isSignedIn());
}

TEST_F(TokenLifecycleTest, SigningOutInOneWindowSignsOutEveryWindow)
{
    storeSignIn(600);
    AuthManager& a = account.window();
    AuthManager& b = account.window();
    restore(a);
    restore(b);
    ASSERT_TRUE(a.isSignedIn() && b.isSignedIn());
    // Set in one window only, as a mark that the other window's sign-out must leave alone.
    b.setNeedsConfirmation(true);

    a.signOut();
    EXPECT_EQ(account.secrets.size(), 0);
    for (AuthManager* window : {&a, &b}) {
        EXPECT_FALSE(window->isSignedIn());
        EXPECT_FALSE(window->idToken() || window->accessToken() || window->refreshToken() || window->expiry());
    }
    EXPECT_FALSE(a.email().has_value());
    // The other window's own flow state is its own.
    EXPECT_TRUE(b.needsConfirmation());

    // Window B's next refresh has nothing to write back.
    account.clock.advance(3600);
    // The stored lifetime was 600 seconds, so after 3600 the token is long out of date. If this
    // window had kept its refresh token, it would refresh here and write a token set back into the
    // emptied store.
    EXPECT_FALSE(freshIdToken(b).has_value());
    EXPECT_TRUE(refreshes().isEmpty());
    EXPECT_EQ(account.secrets.size(), 0);
}

TEST_F(TokenLifecycleTest, ARefreshAnsweredAfterSignOutStoresNothing)
{
    storeSignIn(-100);
    AuthManager& a = account.window();
    AuthManager& b = account.window();
    account.pool.enqueue("POST", "/", FakeHttpServer::hold(FakeAccount::tokenReply(
                                          {{"IdToken", "id-late"}, {"RefreshToken", "refresh-late"}})));
    // The outer optional tells whether the callback has run, the inner one is its answer. A single
    // level could not tell "not answered yet" from "answered without a token".
    std::optional<std::optional<QString>> answer;
    b.freshIdToken(&context, [&](std::optional<QString> t) { answer = t; });
    ASSERT_TRUE(test::waitUntil([&] { return account.pool.heldCount() == 1; }));
    // This window never loaded the tokens itself. Its sign-out must still empty the store and
    // reach the other window, whose refresh is waiting at the server.
    a.signOut();
    account.pool.releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value());
    // The late reply carries a new refresh token as well. Storing either token would undo the
    // sign-out for every window.
    EXPECT_EQ(account.secrets.size(), 0);
    EXPECT_FALSE(b.idToken().has_value());
}

TEST_F(TokenLifecycleTest, SignOutWithNothingToClearNotifiesNobody)
{
    AuthManager& auth = account.window();
    int notifications = 0;
    // The five signals have the same signature, so their pointers share one type and fit in one
    // list.
    for (auto signal : {&AuthManager::isSignedInChanged, &AuthManager::emailChanged, &AuthManager::authErrorChanged,
                        &AuthManager::needsConfirmationChanged, &AuthManager::idTokenChanged})
        QObject::connect(&auth, signal, [&] { ++notifications; });
    auth.signOut();
    EXPECT_EQ(notifications, 0);
}

} // namespace
} // namespace korvel
