/*
 * Plays a whole browser sign-in: the authorize page goes to a recording opener, the test feeds
 * back the callback link, and a fake server answers the code exchange. GoogleAccount ties these
 * together and counts completions, so tests can tell one ending from two. The state read from the
 * opened page links a callback to its sign-in, which is why start() must come before a matching
 * callBack(). Replies have to be queued before the callback that triggers the exchange. Other
 * tests cover foreign links, cancelling, replacement, start failures and refused exchanges.
 */
#include "FakeAccount.h"
#include "QtPrinters.h"
#include "RecordingUrlOpener.h"
#include "WaitUntil.h"
#include "account/BrowserSignInSecrets.h"
#include "account/TokenKeys.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace korvel {
namespace {

const QByteArray kTokenPath = "/oauth2/token";

// One window's account with fake hosted pages: the authorize page "opens" in
// a recording browser, and the test plays the link the pages send back.
struct GoogleAccount {
    GoogleAccount()
    {
        // Pointing the hosted domain at the fake server sends the token request there. The
        // authorize address uses the same domain but is merely recorded.
        account.settings.preferences().setValue(QStringLiteral("cognito_hosted_ui_domain"),
                                                account.pool.url().toString());
        account.session.setUrlOpener(browser);
    }

    // Starts a sign-in; returns the state its authorize page carries.
    QString start()
    {
        // Reset before the call, because the completion can run inside signInWithGoogle, for
        // instance when the sign-in cannot start or when it replaces a waiting one.
        finished = 0;
        auth.signInWithGoogle(&context, [this] { ++finished; });
        // No page is opened when the domain is refused, and last() must not be called on an empty
        // list.
        if (browser.opened.isEmpty())
            return {};
        return QUrlQuery(browser.opened.last()).queryItemValue(QStringLiteral("state"));
    }
    // The query goes into the link as given, so callers must percent-encode it themselves.
    bool callBack(const QString& query) { return auth.handleBrowserCallback(QUrl("korvel://auth/callback?" + query)); }
    void answer(const QJsonObject& reply, int status = 200)
    {
        answerRaw(QJsonDocument(reply).toJson(QJsonDocument::Compact), status);
    }
    void answerRaw(const QByteArray& body, int status = 200)
    {
        account.pool.enqueue("POST", kTokenPath, test::FakeHttpServer::json(status, body));
    }
    bool waitUntilFinished()
    {
        // Returns at once if a completion has already been counted since start(). A test that
        // expects a second one has to wait for that number itself.
        return test::waitUntil([this] { return finished > 0; });
    }
    QList<test::FakeHttpServer::Request> exchanges() const { return account.pool.requestsTo("POST", kTokenPath); }

    test::FakeAccount account;
    test::RecordingUrlOpener browser;
    // Bound to the account declared above it, so that order must be kept.
    AuthManager& auth = account.window();
    QObject context;
    int finished = 0;
};

QJsonObject idTokenReply(const QString& email = QStringLiteral("g@example.com"))
{
    // Holds the id token alone. Tests that need access or refresh tokens insert them.
    return {{"id_token", test::FakeAccount::idTokenExpiringAt(1'700'003'600, email)}};
}

TEST(GoogleSignIn, OpensTheAuthorizePageThenExchangesTheCodeWithItsVerifier)
{
    GoogleAccount g;
    const QString state = g.start();
    ASSERT_EQ(g.browser.opened.size(), 1);
    // State and challenge are new for each sign-in, so both are read back from the opened address
    // and put into the expected text. The rest, including the order of the items, is compared
    // literally.
    const QString authorize = QString::fromLatin1(g.browser.opened.first().toEncoded());
    const QString challenge = QUrlQuery(g.browser.opened.first()).queryItemValue(QStringLiteral("code_challenge"));
    EXPECT_EQ(authorize, QStringLiteral("http://127.0.0.1:%1").arg(g.account.pool.port())
                             + QStringLiteral("/oauth2/authorize?identity_provider=Google"
                                              "&redirect_uri=korvel://auth/callback&response_type=CODE"
                                              "&client_id=testclient&scope=email%20openid%20profile&state=")
                             + state + QStringLiteral("&code_challenge=") + challenge
                             + QStringLiteral("&code_challenge_method=S256"));
    // A base64url character carries 6 bits: 22 of them hold 132, while 21 would hold just 126.
    EXPECT_GE(state.size(), 22); // at least 128 bits in base64url
    EXPECT_TRUE(g.auth.isAuthenticating());
    EXPECT_TRUE(g.auth.isBrowserSignInPending());
    // The app hands the page to the browser and does not fetch it, so the server has seen nothing
    // yet.
    EXPECT_TRUE(g.account.pool.requests().isEmpty());

    QJsonObject reply = idTokenReply();
    reply.insert("access_token", "access");
    reply.insert("refresh_token", "refresh");
    g.answer(reply);
    // The code is "c+1" with its plus escaped. It must be escaped again in the form, where a bare
    // plus would be read as a space.
    ASSERT_TRUE(g.callBack("code=c%2B1&state=" + state));
    ASSERT_TRUE(g.waitUntilFinished());

    ASSERT_EQ(g.account.pool.requests().size(), 1);
    const test::FakeHttpServer::Request& request = g.account.pool.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, kTokenPath);
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    // The client names itself through client_id in the form, without credentials in a header.
    EXPECT_FALSE(request.hasHeader("Authorization"));
    const QByteArray form = "grant_type=authorization_code&code=c%2B1&client_id=testclient"
                            "&redirect_uri=korvel://auth/callback&code_verifier=";
    // Asserted, because the next check takes whatever follows this prefix as the verifier.
    ASSERT_TRUE(request.body.startsWith(form)) << request.body.toStdString();
    // Hashing the verifier sent now must give the challenge shown to the authorize page earlier.
    // This ties the exchange to the same sign-in.
    EXPECT_EQ(BrowserSignInSecrets::codeChallenge(QString::fromLatin1(request.body.mid(form.size()))), challenge);

    EXPECT_TRUE(g.auth.isSignedIn());
    EXPECT_FALSE(g.auth.isAuthenticating());
    EXPECT_FALSE(g.auth.isBrowserSignInPending());
    EXPECT_EQ(g.auth.authError(), std::nullopt);
    EXPECT_EQ(g.auth.email(), QStringLiteral("g@example.com"));
    EXPECT_EQ(g.account.secrets.get(TokenKeys::accessToken), QStringLiteral("access"));
    EXPECT_EQ(g.account.secrets.get(TokenKeys::refreshToken), QStringLiteral("refresh"));
    EXPECT_EQ(g.account.secrets.get(TokenKeys::expiry), QStringLiteral("1700003600.0"));
    EXPECT_EQ(g.account.secrets.get(TokenKeys::email), QStringLiteral("g@example.com"));
    // The state is used up.
    EXPECT_FALSE(g.callBack("code=again&state=" + state));
}

TEST(GoogleSignIn, TheCallbackDecidesWhatIsExchanged)
{
    // An empty exchangedCode differs from none: "code=" is still exchanged, with an empty code,
    // whereas a link without a code ends the sign-in without any request.
    struct Case {
        const char* query; // the state follows
        std::optional<QByteArray> exchangedCode;
        std::optional<QString> error;
    };
    const Case cases[] = {
        {"code=abc&extra=1", "abc", std::nullopt},
        {"code=first&code=second", "first", std::nullopt},
        {"code=", "", std::nullopt},
        {"error=access_denied&error_description=Denied", std::nullopt,
         QStringLiteral("No authorization code returned.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        GoogleAccount g;
        // Queued even for the row that should not use it, so a mistaken exchange would succeed and
        // be caught by the checks below.
        g.answer(idTokenReply());
        const QString state = g.start();
        // True even for the error link: a matching state makes it this sign-in's callback,
        // whatever else it carries.
        ASSERT_TRUE(g.callBack(QString::fromLatin1(c.query) + "&state=" + state));
        ASSERT_TRUE(g.waitUntilFinished());
        if (c.exchangedCode) {
            ASSERT_EQ(g.exchanges().size(), 1);
            // The neighbouring fields pin down the whole value. The empty code, for example, must
            // appear as "&code=&client_id=".
            EXPECT_TRUE(g.exchanges().first().body.contains("&code=" + *c.exchangedCode + "&client_id="));
        } else {
            EXPECT_TRUE(g.exchanges().isEmpty());
        }
        EXPECT_EQ(g.auth.isSignedIn(), c.exchangedCode.has_value());
        EXPECT_EQ(g.auth.authError(), c.error);
        EXPECT_FALSE(g.auth.isAuthenticating());
    }
}

TEST(GoogleSignIn, ForeignCallbacksAreIgnoredAndTheSignInKeepsWaiting)
{
    GoogleAccount g;
    EXPECT_FALSE(g.callBack("code=evil")); // nothing pending yet
    const QString state = g.start();
    // No state, an empty state, and the right state with an "x" in front. The last shows that the
    // whole value must match and not just its ending.
    for (const QString& query : {QStringLiteral("code=evil"), QStringLiteral("code=evil&state="),
                                 QStringLiteral("code=evil&state=x") + state}) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_FALSE(g.callBack(query));
        EXPECT_TRUE(g.auth.isBrowserSignInPending());
        EXPECT_TRUE(g.auth.isAuthenticating());
    }
    EXPECT_EQ(g.finished, 0);
    EXPECT_TRUE(g.account.pool.requests().isEmpty());
}

TEST(GoogleSignIn, AWaitingSignInEndsSilentlyWhenCancelledTimedOutOrReplaced)
{
    // The end function brings the waiting sign-in to its end, and the checks after it are shared
    // by all rows.
    struct Case {
        const char* name;
        int timeoutMs;
        std::function<void(GoogleAccount&)> end;
    };
    const int tenMinutes = 10 * 60 * 1000;
    const Case cases[] = {
        {"cancel", tenMinutes, [](GoogleAccount& g) { g.auth.cancelBrowserSignIn(); }},
        {"time-out", 0, [](GoogleAccount& g) { ASSERT_TRUE(g.waitUntilFinished()); }},
        {"e-mail flow", tenMinutes,
         [](GoogleAccount& g) {
             // The held reply keeps the e-mail flow open. It is also started without a completion,
             // so the count below belongs to the browser sign-in alone.
             g.account.pool.enqueue("POST", "/", test::FakeHttpServer::hold());
             g.auth.signInWithEmail(QStringLiteral("a@example.com"), QStringLiteral("pw"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoogleAccount g;
        EXPECT_EQ(g.account.session.browserSignInTimeoutMs(), tenMinutes);
        // Set before the sign-in starts, so that its wait uses this limit. With 0 the time-out row
        // needs no ten-minute wait.
        g.account.session.setBrowserSignInTimeoutMs(c.timeoutMs);
        const QString state = g.start();
        c.end(g);
        EXPECT_EQ(g.finished, 1);
        EXPECT_FALSE(g.auth.isBrowserSignInPending());
        EXPECT_EQ(g.auth.authError(), std::nullopt);
        // The state is the right one, but the sign-in it belonged to is over, so the link must be
        // refused and no exchange may follow.
        EXPECT_FALSE(g.callBack("code=late&state=" + state));
        EXPECT_TRUE(g.exchanges().isEmpty());
    }
    // Checked apart from the loop, because in the e-mail row the new flow is still running and the
    // flag is rightly true.
    GoogleAccount g;
    g.start();
    g.auth.cancelBrowserSignIn();
    EXPECT_FALSE(g.auth.isAuthenticating());
}

TEST(GoogleSignIn, ANewSignInReplacesTheWaitingOne)
{
    GoogleAccount g;
    const QString first = g.start();
    // start() sets the count to 0 and then begins the new sign-in, which ends the first. That
    // ending is the 1 expected below.
    const QString second = g.start();
    EXPECT_NE(first, second);
    EXPECT_FALSE(g.callBack("code=old&state=" + first));
    g.answer(idTokenReply());
    EXPECT_EQ(g.finished, 1); // the first one, cancelled
    EXPECT_TRUE(g.callBack("code=new&state=" + second));
    // The count already stands at 1, so waitUntilFinished() would return too early; the wait has
    // to be for 2.
    ASSERT_TRUE(test::waitUntil([&] { return g.finished == 2; }));
    EXPECT_TRUE(g.auth.isSignedIn());
}

TEST(GoogleSignIn, EndsWithASentenceAndNoBrowserWhenItCannotStart)
{
    // A null domain keeps the fake server's address. pagesOpened counts attempts, so the row whose
    // browser fails to start still expects 1.
    struct Case {
        const char* name;
        const char* domain;
        bool browserStarts;
        QString error;
        int pagesOpened;
    };
    const Case cases[] = {
        {"domain of one slash", "/", true, QStringLiteral("Google sign-in is not configured yet."), 0},
        {"no browser", nullptr, false, QStringLiteral("Couldn't open the browser for Google sign-in."), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoogleAccount g;
        if (c.domain)
            g.account.settings.preferences().setValue(QStringLiteral("cognito_hosted_ui_domain"),
                                                      QString::fromLatin1(c.domain));
        g.browser.succeeds = c.browserStarts;
        g.start();
        // Checked without waiting: a sign-in that cannot start must complete before start()
        // returns.
        EXPECT_EQ(g.finished, 1);
        EXPECT_EQ(g.browser.opened.size(), c.pagesOpened);
        EXPECT_EQ(g.auth.authError(), c.error);
        EXPECT_FALSE(g.auth.isAuthenticating());
        EXPECT_FALSE(g.auth.isBrowserSignInPending());
    }
}

TEST(GoogleSignIn, TokenEndpointFailuresStoreNothing)
{
    // The error description is preferred, then the error code, then a fixed sentence when neither
    // is usable text. A reply with status 200 still fails if it has no id token in text form. For
    // a dropped connection, status and body are not used.
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        bool dropped;
        std::optional<QString> error; // none: the platform's own sentence
    };
    const Case cases[] = {
        {"error only", 400, R"({"error":"invalid_grant"})", false, QStringLiteral("invalid_grant")},
        {"with description", 400, R"({"error":"invalid_grant","error_description":"Code expired"})", false,
         QStringLiteral("Code expired")},
        {"not JSON", 400, "<html>", false, QStringLiteral("Google sign-in failed.")},
        {"description not text", 500, R"({"error_description":7})", false, QStringLiteral("Google sign-in failed.")},
        {"success without id token", 200, "<html>", false, QStringLiteral("No ID token returned.")},
        {"id token not text", 200, R"({"id_token":1,"access_token":"a"})", false,
         QStringLiteral("No ID token returned.")},
        {"connection dropped", 200, {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoogleAccount g;
        if (c.dropped)
            g.account.pool.enqueue("POST", kTokenPath, test::FakeHttpServer::drop());
        else
            g.answerRaw(c.body, c.status);
        // The argument is built first, so start() has opened the page and made the sign-in pending
        // before the callback is delivered.
        g.callBack("code=x&state=" + g.start());
        ASSERT_TRUE(g.waitUntilFinished());
        // Asserted first, since the last branch below dereferences the value.
        ASSERT_TRUE(g.auth.authError());
        if (c.error)
            EXPECT_EQ(g.auth.authError(), c.error);
        else
            EXPECT_FALSE(g.auth.authError()->isEmpty());
        EXPECT_FALSE(g.auth.isSignedIn());
        EXPECT_FALSE(g.auth.isAuthenticating());
        // An access token in the reply must not be stored either: the row with a numeric id token
        // carries one, and still no key may be filled.
        for (const QString& key : TokenKeys::all())
            EXPECT_EQ(g.account.secrets.get(key), std::nullopt) << key.toStdString();
    }
}

TEST(GoogleSignIn, ARepliesGapsKeepWhatWasHeldBefore)
{
    GoogleAccount g;
    // Old values are planted to see which of them survive a reply that carries nothing but an id
    // token.
    g.account.secrets.set(QStringLiteral("old-refresh"), TokenKeys::refreshToken);
    g.account.secrets.set(QStringLiteral("old@example.com"), TokenKeys::email);
    // This token has a subject but neither an e-mail nor an expiry.
    g.answer({{"id_token", test::FakeAccount::jwt({{"sub", "1"}})}});
    g.callBack("code=x&state=" + g.start());
    ASSERT_TRUE(g.waitUntilFinished());
    EXPECT_TRUE(g.auth.isSignedIn());
    // Memory and storage part here: the AuthManager shows no address for the new sign-in, while
    // the stored one is left as it was.
    EXPECT_EQ(g.auth.email(), std::nullopt);
    EXPECT_EQ(g.account.secrets.get(TokenKeys::email), QStringLiteral("old@example.com"));
    EXPECT_EQ(g.account.secrets.get(TokenKeys::refreshToken), QStringLiteral("old-refresh"));
    // Neither "exp" nor "expires_in": an hour from the reply.
    EXPECT_EQ(g.account.secrets.get(TokenKeys::expiry), QStringLiteral("1700003600.0"));
}

} // namespace
} // namespace korvel
