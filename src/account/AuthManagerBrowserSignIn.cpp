/*
 * Signs in through the hosted pages: it opens an authorization address in the user's browser,
 * waits in a WebAuthSession for the callback link, and exchanges the code it brings for tokens
 * over HTTP. The reply is reshaped into a user-pool record and given to
 * handleAuthenticationResult(), so storing and flags work as for an e-mail sign-in. Whichever way
 * the attempt ends, isAuthenticating has to be lowered and then finished called once.
 */
#include "account/AuthManager.h"

#include "account/AccountSession.h"
#include "account/BrowserSignInSecrets.h"
#include "account/CognitoConfig.h"
#include "account/HostedUi.h"
#include "account/JsonWebToken.h"
#include "account/WebAuthSession.h"
#include "platform/HttpCall.h"

#include <QNetworkRequest>

namespace korvel {

namespace {

const QString kNotConfigured = QStringLiteral("Google sign-in is not configured yet.");

// The code exchange's reply in the form of a user-pool token record, so that
// one routine stores the tokens of every kind of sign-in. Members of another
// type count as absent.
QJsonObject tokenRecord(const QJsonObject& reply, const QString& idToken)
{
    // For an id token "i" and a reply with access_token "a" and expires_in 3600, the record is
    // IdToken "i", AccessToken "a", ExpiresIn 3600, with no RefreshToken.
    QJsonObject record{{QLatin1String("IdToken"), idToken}};
    const QJsonValue access = reply.value(QLatin1String("access_token"));
    if (access.isString())
        record.insert(QLatin1String("AccessToken"), access);
    const QJsonValue refresh = reply.value(QLatin1String("refresh_token"));
    if (refresh.isString())
        record.insert(QLatin1String("RefreshToken"), refresh);
    const QJsonValue expiresIn = reply.value(QLatin1String("expires_in"));
    if (expiresIn.isDouble())
        record.insert(QLatin1String("ExpiresIn"), expiresIn);
    return record;
}

// Prefers the readable description to the bare code: a reply holding only error "invalid_grant"
// shows that word, and one with neither shows the fixed sentence.
QString refusalMessage(const QJsonObject& reply)
{
    for (const QLatin1String key : {QLatin1String("error_description"), QLatin1String("error")}) {
        const QJsonValue value = reply.value(key);
        if (value.isString())
            return value.toString();
    }
    return QStringLiteral("Google sign-in failed.");
}

} // namespace

bool AuthManager::isBrowserSignInPending() const
{
    // The QPointer turns null once the session is deleted. Between its end and that deletion,
    // isPending() gives the answer.
    return m_webAuthSession && m_webAuthSession->isPending();
}

void AuthManager::cancelBrowserSignIn()
{
    // Doesn't touch the account state itself; the finished handler set up in signInWithGoogle()
    // does that and runs the earlier caller's completion.
    if (m_webAuthSession)
        m_webAuthSession->cancel();
}

bool AuthManager::handleBrowserCallback(const QUrl& link)
{
    return m_webAuthSession && m_webAuthSession->handleCallback(link);
}

void AuthManager::signInWithGoogle(QObject* context, Done done)
{
    const Bound<> finished{context, std::move(done)};
    // A newer sign-in replaces one still waiting for its browser.
    cancelBrowserSignIn();
    // Comes after the cancel for the same reason as in runFlow(): the old attempt's handler lowers
    // this flag.
    setAuthenticating(true);
    setAuthError(std::nullopt);
    if (!CognitoConfig::isHostedUIConfigured(m_preferences)) {
        setAuthenticating(false);
        setAuthError(kNotConfigured);
        finished();
        return;
    }
    const QString domain = CognitoConfig::hostedUIDomain(m_preferences);
    const QString clientId = CognitoConfig::appClientId(m_preferences);
    // New for each attempt. The state travels through the browser and is handed to the waiting
    // session, while of the verifier only the hash goes out now; the verifier itself is sent with
    // the code exchange.
    const BrowserSignInSecrets secrets = BrowserSignInSecrets::generate();
    const std::optional<QUrl> url = HostedUi::authorizeUrl(domain, clientId, secrets.state,
                                                           BrowserSignInSecrets::codeChallenge(secrets.codeVerifier));
    if (!url) {
        setAuthenticating(false);
        setAuthError(QStringLiteral("Could not build Google sign-in URL."));
        finished();
        return;
    }

    auto* web = new WebAuthSession(secrets.state, m_session->browserSignInTimeoutMs(), this);
    m_webAuthSession = web;
    // Connected before start(), because a session that ends during start() would otherwise finish
    // unheard. The domain and client id are captured so that the exchange uses the same values as
    // the authorization, even if the settings change meanwhile.
    connect(web, &WebAuthSession::finished, this,
            [this, web, domain, clientId, verifier = secrets.codeVerifier, finished](const WebAuthSession::Result& result) {
                // Deletion is deferred because the session is still emitting the signal that runs
                // this handler.
                web->deleteLater();
                emit browserSignInPendingChanged();
                switch (result.outcome) {
                case WebAuthSession::Outcome::Code:
                    // Returns instead of breaking: the exchange now owns the completion, and
                    // isAuthenticating stays raised until it is done.
                    exchangeAuthorizationCode(result.code, domain, clientId, verifier, finished);
                    return;
                case WebAuthSession::Outcome::NoCode:
                    setAuthenticating(false);
                    setAuthError(QStringLiteral("No authorization code returned."));
                    break;
                case WebAuthSession::Outcome::Failed:
                    setAuthenticating(false);
                    setAuthError(result.message);
                    break;
                // No sentence is set, so canceling shows the user no error.
                case WebAuthSession::Outcome::Canceled:
                    setAuthenticating(false);
                    break;
                }
                finished();
            });
    web->start(*url, m_session->urlOpener());
    // If start() has already ended the session, the handler above has sent this signal, and
    // nothing became pending.
    if (web->isPending())
        emit browserSignInPendingChanged();
}

void AuthManager::exchangeAuthorizationCode(const QString& code, const QString& domain, const QString& clientId,
                                            const QString& codeVerifier, const Bound<>& finished)
{
    const std::optional<QUrl> url = HostedUi::tokenUrl(domain);
    if (!url) {
        // ConfigError has no fixed sentence, so this message is shown as written.
        handleCognitoError({QStringLiteral("ConfigError"), QStringLiteral("Invalid Hosted UI domain.")}, std::nullopt);
        finished();
        return;
    }
    QNetworkRequest request(*url);
    // An OAuth token endpoint takes its parameters as a form, not as the JSON the user-pool calls
    // use.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    HttpCall::Options options;
    // The body holds the authorization code and the verifier, which together can be turned into
    // tokens.
    options.carriesSecret = true;
    options.transferTimeoutMs = m_session->transferTimeoutMs();
    HttpCall::send(m_session->network(), request, "POST", HostedUi::tokenRequestBody(code, clientId, codeVerifier),
                   options, this, [this, finished](const HttpResult& result) {
                       // Handled first, since without an HTTP answer there is no reply to read.
                       if (result.isTransportFailure()) {
                           setAuthenticating(false);
                           setAuthError(result.failure);
                           finished();
                           return;
                       }
                       const QJsonObject reply = result.jsonObject();
                       const QJsonValue idToken = reply.value(QLatin1String("id_token"));
                       // The checks run in order: an error status, then a missing id token, and
                       // only then the storing. The tokens are wrapped in AuthenticationResult
                       // because the shared routine looks for them there, and the address comes
                       // from the id token since the user typed none here.
                       std::optional<CognitoError> refused;
                       if (!result.isSuccess())
                           refused = CognitoError{QStringLiteral("TokenEndpointError"), refusalMessage(reply)};
                       else if (!idToken.isString())
                           refused = CognitoError{QStringLiteral("TokenEndpointError"), QStringLiteral("No ID token returned.")};
                       else
                           refused = handleAuthenticationResult(
                               QJsonObject{{QLatin1String("AuthenticationResult"),
                                            tokenRecord(reply, idToken.toString())}},
                               JsonWebToken::emailClaim(idToken.toString()));
                       if (refused)
                           handleCognitoError(*refused, std::nullopt);
                       finished();
                   });
}

} // namespace korvel
