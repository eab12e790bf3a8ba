/*
 * Checks the pure helpers behind the browser sign-in, with no server or account involved. HostedUi
 * builds the authorize and token addresses and the token form, and picks values out of the
 * callback link. BrowserSignInSecrets supplies the random state and verifier and derives the
 * challenge from the verifier. Expected texts are compared in encoded form, because a change in
 * escaping or order would otherwise go unseen.
 */
#include "QtPrinters.h"
#include "account/BrowserSignInSecrets.h"
#include "account/HostedUi.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(HostedUi, TheAuthorizeUrlCarriesItsItemsInOrderThenStateAndChallenge)
{
    // The client id holds a space and an ampersand, which must become %20 and %26, or the
    // ampersand would start a new item. The hyphen and underscore of base64url need no escaping.
    const std::optional<QUrl> url =
        HostedUi::authorizeUrl(QStringLiteral("https://auth.example.com"), QStringLiteral("client 1&x"),
                               QStringLiteral("st-_ate"), QStringLiteral("chal-_lenge"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toEncoded(),
              "https://auth.example.com/oauth2/authorize?identity_provider=Google"
              "&redirect_uri=korvel://auth/callback&response_type=CODE&client_id=client%201%26x"
              "&scope=email%20openid%20profile&state=st-_ate&code_challenge=chal-_lenge"
              "&code_challenge_method=S256");
}

TEST(HostedUi, DomainsThatFormNoPageAddressAreRefused)
{
    // In order: nothing at all, no scheme, no host, a query, a fragment, and a space in the host.
    // A query or fragment would swallow the path that is appended to the domain.
    const QString domains[] = {
        QString(), QStringLiteral("auth.example.com"), QStringLiteral("https://"),
        QStringLiteral("https://auth.example.com?x=1"), QStringLiteral("https://auth.example.com#frag"),
        QStringLiteral("https://exa mple.com"),
    };
    for (const QString& domain : domains) {
        SCOPED_TRACE(domain.toStdString());
        EXPECT_FALSE(HostedUi::authorizeUrl(domain, QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("v")));
        EXPECT_FALSE(HostedUi::tokenUrl(domain));
    }
    // A path in the domain is kept and the endpoint's path is added after it, so "/base" becomes
    // "/base/oauth2/token".
    EXPECT_EQ(HostedUi::tokenUrl(QStringLiteral("http://127.0.0.1:8080/base")),
              QUrl(QStringLiteral("http://127.0.0.1:8080/base/oauth2/token")));
}

TEST(HostedUi, TheTokenFormEscapesEveryValueThatCouldBreakAField)
{
    // Plus, ampersand, equals sign and space are escaped as %2B, %26, %3D and %20. The slash may
    // stay as it is, since it does not separate fields in a form.
    EXPECT_EQ(HostedUi::tokenRequestBody(QStringLiteral("a+b&c=d e/f"), QStringLiteral("client"),
                                         QStringLiteral("verifier-_.~")),
              "grant_type=authorization_code&code=a%2Bb%26c%3Dd%20e/f&client_id=client"
              "&redirect_uri=korvel://auth/callback&code_verifier=verifier-_.~");
}

TEST(HostedUi, QueryValueTakesTheFirstItemOfThatExactName)
{
    struct Case {
        const char* link;
        std::optional<QString> code;
    };
    // A bare "code" without an equals sign gives no value and also ends the search, so a later
    // "code=later" is not used. In the last row %2B and a plain plus both come out as a plus, not
    // as a space.
    const Case cases[] = {
        {"korvel://auth/callback?code=abc&state=s&extra=1", QStringLiteral("abc")},
        {"korvel://auth/callback?code=first&code=second", QStringLiteral("first")},
        {"korvel://auth/callback?code=", QString("")},
        {"korvel://auth/callback?code", std::nullopt},
        {"korvel://auth/callback?code&code=later", std::nullopt},
        {"korvel://auth/callback?Code=abc", std::nullopt},
        {"korvel://auth/callback?error=access_denied&error_description=No", std::nullopt},
        {"korvel://auth/callback", std::nullopt},
        {"korvel://auth/callback?code=a%2Bb+c%26", QStringLiteral("a+b+c&")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::optional<QString> value =
            HostedUi::queryValue(QUrl(QString::fromLatin1(c.link)), QStringLiteral("code"));
        EXPECT_EQ(value, c.code);
        // QString treats null and empty as equal, so the comparison above cannot tell them apart.
        // For "code=" the result must be empty but not null.
        if (value && c.code) {
            EXPECT_EQ(value->isNull(), c.code->isNull());
        }
    }
}

// The digest's bytes are encoded, not its hex text: the first three, ba 78 16, give "ungW". The 32
// bytes would take 44 characters with padding and take 43 without.
TEST(BrowserSignInSecrets, TheChallengeIsTheUnpaddedBase64UrlOfTheVerifiersSha256)
{
    // SHA-256("abc") is the standard's own test vector, ba7816bf...15ad.
    EXPECT_EQ(BrowserSignInSecrets::codeChallenge(QStringLiteral("abc")),
              QStringLiteral("ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0"));
}

TEST(BrowserSignInSecrets, EachSignInGetsFreshUnguessableValues)
{
    // The length fits 32 bytes without padding: ten groups of three bytes give 40 characters, and
    // the remaining two bytes give 3 more.
    const QRegularExpression base64Url(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    const BrowserSignInSecrets a = BrowserSignInSecrets::generate();
    const BrowserSignInSecrets b = BrowserSignInSecrets::generate();
    for (const QString& value : {a.state, a.codeVerifier, b.state, b.codeVerifier})
        EXPECT_TRUE(base64Url.match(value).hasMatch()) << value.toStdString();
    EXPECT_NE(a.state, b.state);
    EXPECT_NE(a.codeVerifier, b.codeVerifier);
    // The state travels openly in the authorize address, so a verifier equal to it would be
    // revealed before the exchange.
    EXPECT_NE(a.state, a.codeVerifier);
}

} // namespace
} // namespace korvel
