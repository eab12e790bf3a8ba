/*
 * Carries one window's account from signed out to signed in and back. The e-mail flows build a
 * request body and hand it to runFlow(), which calls the user pool and lets the flow's own
 * callback apply the reply; sign-in replies reach persistTokens(), which writes each token both to
 * a member and to the session's secret store. restore() and freshIdToken() work from those copies
 * and turn to refreshTokens() once the id token has run out. Sign-out comes back through the
 * session's signedOut signal, so managers sharing a session drop their tokens together.
 */
#include "account/AuthManager.h"

#include "account/AccountSession.h"
#include "account/CognitoConfig.h"
#include "account/JsonWebToken.h"
#include "account/SecretStore.h"
#include "account/TokenExpiry.h"
#include "account/TokenKeys.h"
#include "account/UserPoolClient.h"
#include "platform/Clock.h"

#include <QJsonArray>

namespace korvel {

namespace {

// The fixed sentences for refusals the user can act on; every other kind
// shows the service's own message.
std::optional<QString> sentenceFor(const QString& type)
{
    if (type == QLatin1String("NotAuthorizedException"))
        return QStringLiteral("Incorrect email or password.");
    if (type == QLatin1String("UserNotFoundException"))
        return QStringLiteral("No account found for that email.");
    if (type == QLatin1String("UsernameExistsException"))
        return QStringLiteral("An account with that email already exists.");
    if (type == QLatin1String("CodeMismatchException"))
        return QStringLiteral("That code is incorrect. Please try again.");
    if (type == QLatin1String("ExpiredCodeException"))
        return QStringLiteral("That code has expired. Request a new one.");
    if (type == QLatin1String("InvalidPasswordException"))
        return QStringLiteral("Password doesn't meet the requirements (min 8 chars, letters + numbers).");
    if (type == QLatin1String("LimitExceededException") || type == QLatin1String("TooManyRequestsException"))
        return QStringLiteral("Too many attempts. Please wait a moment and try again.");
    // handleCognitoError() then shows the error's own message, as it does for ChallengeRequired:
    // "Additional verification is required."
    return std::nullopt;
}

// A missing, null or non-string member gives none, while an empty string is kept as a value.
// persistTokens() relies on this to leave a token alone when the reply doesn't carry it.
std::optional<QString> textMember(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Shared by password sign-in and token refresh; the AuthFlow member of the body tells the service
// which one is meant.
const QString initiateAuth = QStringLiteral("AWSCognitoIdentityProviderService.InitiateAuth");

} // namespace

// The session is kept by pointer and must outlive this object; the preferences are kept as a
// member of its own.
AuthManager::AuthManager(AccountSession& session, const Preferences& preferences, QObject* parent)
    : QObject(parent)
    , m_session(&session)
    , m_preferences(preferences)
{
    connect(m_session, &AccountSession::signedOut, this, &AuthManager::forgetTokens);
}

// Like the setters below, this goes through assign(), which writes the field before it emits, so a
// slot already reads the new value. Setting an equal value is silent, which lets the flows set
// flags without checking them first.
void AuthManager::setSignedIn(bool signedIn)
{
    assign(m_isSignedIn, signedIn, &AuthManager::isSignedInChanged);
}

void AuthManager::setEmail(const std::optional<QString>& email)
{
    assign(m_email, email, &AuthManager::emailChanged);
}

void AuthManager::setAuthenticating(bool authenticating)
{
    assign(m_isAuthenticating, authenticating, &AuthManager::isAuthenticatingChanged);
}

void AuthManager::setAuthError(const std::optional<QString>& error)
{
    assign(m_authError, error, &AuthManager::authErrorChanged);
}

void AuthManager::setNeedsConfirmation(bool needsConfirmation)
{
    assign(m_needsConfirmation, needsConfirmation, &AuthManager::needsConfirmationChanged);
}

// The token and expiry setters change memory only; persistTokens() writes the secret store beside
// them.
void AuthManager::setIdToken(const std::optional<QString>& token)
{
    assign(m_idToken, token, &AuthManager::idTokenChanged);
}

void AuthManager::setAccessToken(const std::optional<QString>& token)
{
    assign(m_accessToken, token, &AuthManager::accessTokenChanged);
}

void AuthManager::setRefreshToken(const std::optional<QString>& token)
{
    assign(m_refreshToken, token, &AuthManager::refreshTokenChanged);
}

void AuthManager::setExpiry(const std::optional<double>& expiry)
{
    assign(m_expiry, expiry, &AuthManager::expiryChanged);
}

// --- User-pool calls and the e-mail flows -----------------------------------

void AuthManager::cognitoCall(const QString& target, const QJsonObject& body,
                              std::function<void(const UserPoolReply&)> done)
{
    UserPoolClient::call(*m_session, m_preferences, target, body, this, std::move(done));
}

// Both paths lower isAuthenticating before they set the sentence, so a slot on authErrorChanged
// finds the flow already ended.
void AuthManager::handleCognitoError(const CognitoError& error, const std::optional<QString>& email)
{
    if (error.type == QLatin1String("UserNotConfirmedException")) {
        // The address is set before the flag, so whoever reacts to needsConfirmationChanged can
        // already read which account the code belongs to.
        setEmail(email);
        setNeedsConfirmation(true);
        setAuthenticating(false);
        setAuthError(QStringLiteral("Please confirm your account \u2014 enter the code we emailed you."));
        return;
    }
    setAuthenticating(false);
    setAuthError(sentenceFor(error.type).value_or(error.message));
}

void AuthManager::runFlow(const QString& target, QJsonObject body, const std::optional<QString>& email,
                          std::function<std::optional<CognitoError>(const QJsonObject&)> succeeded, Bound<> done)
{
    // A new flow replaces a browser sign-in still waiting for its callback.
    cancelBrowserSignIn();
    // Raised only after the cancel above: a canceled browser sign-in lowers isAuthenticating in
    // its own handler, and in the opposite order that could switch off the flag of this new flow.
    setAuthenticating(true);
    setAuthError(std::nullopt);
    // Without a client id nothing is sent, and done runs before this call returns.
    if (CognitoConfig::appClientId(m_preferences).isEmpty()) {
        setAuthenticating(false);
        setAuthError(QStringLiteral("Cognito is not configured yet."));
        done();
        return;
    }
    // The body is taken by value so that the client id can be added here once for all e-mail
    // flows; refreshTokens() bypasses runFlow() and adds its own.
    body.insert(QLatin1String("ClientId"), CognitoConfig::appClientId(m_preferences));
    cognitoCall(target, body, [this, email, succeeded = std::move(succeeded), done](const UserPoolReply& reply) {
        switch (reply.outcome) {
        case UserPoolReply::Outcome::Success:
            // An accepted reply leaves isAuthenticating to the callback, so every succeeded
            // function has to lower it itself. A refused one is ended by handleCognitoError(),
            // just like a refusal from the service.
            if (const std::optional<CognitoError> refused = succeeded(reply.object))
                handleCognitoError(*refused, email);
            break;
        case UserPoolReply::Outcome::Refused:
            handleCognitoError(reply.error, email);
            break;
        case UserPoolReply::Outcome::TransportFailure:
            setAuthenticating(false);
            setAuthError(reply.failure);
            break;
        }
        // Runs last on all three outcomes, so the completion sees the final flags and error.
        done();
    });
}

// Bound calls done only while context is alive, so a null context means done never runs; a caller
// that wants an answer passes both. The flow itself goes on without them and still writes the
// account state.
void AuthManager::signInWithEmail(const QString& email, const QString& password, QObject* context, Done done)
{
    const QJsonObject body{
        {QLatin1String("AuthFlow"), QLatin1String("USER_PASSWORD_AUTH")},
        {QLatin1String("AuthParameters"), QJsonObject{{QLatin1String("USERNAME"), email},
                                                      {QLatin1String("PASSWORD"), password}}},
    };
    runFlow(initiateAuth, body, email,
            [this, email](const QJsonObject& reply) { return handleAuthenticationResult(reply, email); },
            {context, std::move(done)});
}

void AuthManager::signUpWithEmail(const QString& email, const QString& password, QObject* context, Done done)
{
    const QJsonObject body{
        {QLatin1String("Username"), email},
        {QLatin1String("Password"), password},
        {QLatin1String("UserAttributes"),
         QJsonArray{QJsonObject{{QLatin1String("Name"), QLatin1String("email")}, {QLatin1String("Value"), email}}}},
    };
    runFlow(QStringLiteral("AWSCognitoIdentityProviderService.SignUp"), body, email,
            [this, email](const QJsonObject&) -> std::optional<CognitoError> {
                // Signing up yields no tokens here and leaves isSignedIn as it was. The address is
                // remembered as the pending one for confirmSignUp() to be called with.
                setEmail(email);
                setNeedsConfirmation(true);
                setAuthenticating(false);
                setAuthError(std::nullopt);
                return std::nullopt;
            },
            {context, std::move(done)});
}

// Confirming doesn't sign the user in: no tokens are stored, and a signInWithEmail() has to
// follow.
void AuthManager::confirmSignUp(const QString& email, const QString& code, QObject* context, Done done)
{
    const QJsonObject body{{QLatin1String("Username"), email}, {QLatin1String("ConfirmationCode"), code}};
    runFlow(QStringLiteral("AWSCognitoIdentityProviderService.ConfirmSignUp"), body, email,
            [this](const QJsonObject&) -> std::optional<CognitoError> {
                setNeedsConfirmation(false);
                setAuthenticating(false);
                setAuthError(std::nullopt);
                return std::nullopt;
            },
            {context, std::move(done)});
}

void AuthManager::forgotPassword(const QString& email, QObject* context, Done done)
{
    const QJsonObject body{{QLatin1String("Username"), email}};
    runFlow(QStringLiteral("AWSCognitoIdentityProviderService.ForgotPassword"), body, email,
            [this, email](const QJsonObject&) -> std::optional<CognitoError> {
                // Keeps the address for the second step, confirmForgotPassword().
                // needsConfirmation stays untouched because it stands for a sign-up code, not a
                // reset code.
                setEmail(email);
                setAuthenticating(false);
                setAuthError(std::nullopt);
                return std::nullopt;
            },
            {context, std::move(done)});
}

void AuthManager::confirmForgotPassword(const QString& email, const QString& code, const QString& newPassword,
                                        QObject* context, Done done)
{
    const QJsonObject body{
        {QLatin1String("Username"), email},
        {QLatin1String("ConfirmationCode"), code},
        {QLatin1String("Password"), newPassword},
    };
    // A changed password brings no tokens, so only the progress and error are settled and the user
    // signs in separately.
    runFlow(QStringLiteral("AWSCognitoIdentityProviderService.ConfirmForgotPassword"), body, email,
            [this](const QJsonObject&) -> std::optional<CognitoError> {
                setAuthenticating(false);
                setAuthError(std::nullopt);
                return std::nullopt;
            },
            {context, std::move(done)});
}

// The common end of e-mail and browser sign-in. Returns none once the tokens are stored, or an
// error that the caller passes to handleCognitoError(); on that path no state has been changed
// yet.
std::optional<CognitoError> AuthManager::handleAuthenticationResult(const QJsonObject& reply,
                                                                    const std::optional<QString>& email)
{
    const QJsonValue result = reply.value(QLatin1String("AuthenticationResult"));
    // The service answers successfully but without this object when it wants a further challenge,
    // which these flows don't carry out.
    if (!result.isObject())
        return CognitoError{QStringLiteral("ChallengeRequired"), QStringLiteral("Additional verification is required.")};
    // Tokens go in before isSignedIn is raised, so a slot on isSignedInChanged can use them at
    // once.
    persistTokens(result.toObject(), email, false);
    if (email)
        setEmail(email);
    setSignedIn(true);
    setAuthenticating(false);
    setAuthError(std::nullopt);
    setNeedsConfirmation(false);
    return std::nullopt;
}

// --- Token lifecycle ----------------------------------------------------------

void AuthManager::loadTokensFromKeychain()
{
    const SecretStore& secrets = m_session->secrets();
    setIdToken(secrets.get(TokenKeys::idToken));
    setAccessToken(secrets.get(TokenKeys::accessToken));
    setRefreshToken(secrets.get(TokenKeys::refreshToken));
    const std::optional<QString> expiryText = secrets.get(TokenKeys::expiry);
    // A missing text leaves the expiry none, which isExpired() counts as expired, so a stored
    // token of unknown age is refreshed rather than used.
    setExpiry(expiryText ? TokenExpiry::parse(*expiryText) : std::nullopt);
}

bool AuthManager::isExpired() const
{
    // The 30 seconds leave time for a request to arrive before the token lapses. With now at 1000,
    // an expiry of 1030 is already expired and 1031 is not.
    return !m_expiry || *m_expiry <= m_session->clock().now() + 30.0;
}

// Members absent from the record leave both the field and its stored copy as they were, but the
// expiry is rewritten on every call.
void AuthManager::persistTokens(const QJsonObject& record, const std::optional<QString>& email,
                                bool keepRefreshToken)
{
    SecretStore& secrets = m_session->secrets();
    const std::optional<QString> idToken = textMember(record, QLatin1String("IdToken"));
    const std::optional<QString> accessToken = textMember(record, QLatin1String("AccessToken"));
    // A refresh reply may carry a rotated refresh token; the old one may no
    // longer be accepted, so the new one is kept whenever it comes.
    std::optional<QString> refreshToken = textMember(record, QLatin1String("RefreshToken"));
    // A refresh reply usually omits the refresh token; the held one then stays and is written to
    // the store again.
    if (keepRefreshToken && !refreshToken)
        refreshToken = m_refreshToken;
    const QJsonValue expiresIn = record.value(QLatin1String("ExpiresIn"));

    if (idToken) {
        setIdToken(idToken);
        secrets.set(*idToken, TokenKeys::idToken);
    }
    if (accessToken) {
        setAccessToken(accessToken);
        secrets.set(*accessToken, TokenKeys::accessToken);
    }
    if (refreshToken) {
        setRefreshToken(refreshToken);
        secrets.set(*refreshToken, TokenKeys::refreshToken);
    }

    const double now = m_session->clock().now();
    // The token's own expiry wins, then the reply's lifetime, then one hour. With now at 1000 and
    // no expiry in the token, ExpiresIn 300 gives 1300, and without ExpiresIn the result is 4600.
    std::optional<double> expiry = idToken ? JsonWebToken::expiry(*idToken) : std::nullopt;
    if (!expiry && expiresIn.isDouble())
        expiry = TokenExpiry::usable(now + expiresIn.toDouble());
    // Tested again instead of in an else, so that it also catches a lifetime that gave no usable
    // expiry.
    if (!expiry)
        expiry = now + 3600.0;
    setExpiry(expiry);
    secrets.set(TokenExpiry::format(*expiry), TokenKeys::expiry);

    // Skipping none and empty keeps an earlier stored address for setSignedInFromStore() to read.
    if (email && !email->isEmpty())
        secrets.set(*email, TokenKeys::email);
}

// Hands done true only when new tokens have been stored. At most one refresh is in flight: the
// first caller starts it and later ones just join the waiting list.
void AuthManager::refreshTokens(std::function<void(bool)> done)
{
    const QString clientId = CognitoConfig::appClientId(m_preferences);
    if (clientId.isEmpty() || !m_refreshToken) {
        done(false);
        return;
    }
    m_refreshWaiters.push_back(std::move(done));
    // A size above one means an earlier caller's request is still running. A second one could
    // present a refresh token that the first has just had rotated.
    if (m_refreshWaiters.size() > 1)
        return;

    // A count rather than a flag, so a sign-out is noticed even if a new sign-in followed it
    // before the reply came.
    const quint64 signOutsBefore = m_session->signOutCount();
    const QJsonObject body{
        {QLatin1String("AuthFlow"), QLatin1String("REFRESH_TOKEN_AUTH")},
        {QLatin1String("ClientId"), clientId},
        {QLatin1String("AuthParameters"), QJsonObject{{QLatin1String("REFRESH_TOKEN"), *m_refreshToken}}},
    };
    cognitoCall(initiateAuth, body, [this, signOutsBefore](const UserPoolReply& reply) {
        bool stored = false;
        const QJsonValue result = reply.object.value(QLatin1String("AuthenticationResult"));
        // Outcomes that match no branch, such as a transport failure, change nothing: the window
        // stays signed in, the tokens stay, and the waiters hear false.
        if (m_session->signOutCount() != signOutsBefore) {
            // Signed out meanwhile: these tokens must not come back.
        } else if (reply.outcome == UserPoolReply::Outcome::Success && result.isObject()) {
            // During restore() on a new manager m_email is still none, and persistTokens() then
            // leaves the stored address alone.
            persistTokens(result.toObject(), m_email, true);
            stored = true;
        } else if (reply.outcome == UserPoolReply::Outcome::Refused
                   && reply.error.type == QLatin1String("NotAuthorizedException")) {
            // The refresh token is dead: the window must offer sign-in again
            // rather than fail every request. The stored items stay for a
            // sign-in to replace.
            setSignedIn(false);
            setAuthError(std::nullopt);
        }
        // The list is emptied before anyone is called. A waiter that asks for another refresh then
        // starts a new request, instead of growing the vector being walked and waiting for a reply
        // that has already come.
        const auto waiters = std::exchange(m_refreshWaiters, {});
        for (const auto& waiter : waiters)
            waiter(stored);
    });
}

void AuthManager::setSignedInFromStore()
{
    setSignedIn(true);
    setEmail(m_session->secrets().get(TokenKeys::email));
}

void AuthManager::restore(QObject* context, Done done)
{
    const Bound<> finish{context, std::move(done)};
    // The store may still be loading, so its items are read only inside this callback.
    m_session->secrets().whenLoaded(this, [this, finish] {
        loadTokensFromKeychain();
        // An empty stored id token counts as missing and leads on to the refresh.
        if (m_idToken && !m_idToken->isEmpty() && !isExpired()) {
            setSignedInFromStore();
            finish();
            return;
        }
        if (!m_refreshToken) {
            setSignedIn(false);
            finish();
            return;
        }
        // Any failed refresh ends signed out here, even a network failure, whereas a refresh made
        // for freshIdToken() signs out only when the service refuses the token.
        refreshTokens([this, finish](bool refreshed) {
            if (refreshed)
                setSignedInFromStore();
            else
                setSignedIn(false);
            finish();
        });
    });
}

void AuthManager::freshIdToken(QObject* context, TokenDone done)
{
    const Bound<std::optional<QString>> finish{context, std::move(done)};
    m_session->secrets().whenLoaded(this, [this, finish] {
        // A window that never held a token picks up what another stored.
        if (!m_idToken && !m_refreshToken && !m_expiry)
            loadTokensFromKeychain();
        if (m_idToken && !isExpired()) {
            finish(m_idToken);
            return;
        }
        if (!m_refreshToken) {
            finish(std::nullopt);
            return;
        }
        refreshTokens([this, finish](bool refreshed) {
            // Reads the member only now, after persistTokens() has replaced it, so the caller gets
            // the new token.
            finish(refreshed ? m_idToken : std::nullopt);
        });
    });
}

void AuthManager::signOut()
{
    // The tokens aren't cleared here: the session's signal brings forgetTokens() to this window as
    // to the others. The lines below reset what belongs to this window alone.
    m_session->signOut();
    setEmail(std::nullopt);
    setAuthError(std::nullopt);
    setNeedsConfirmation(false);
}

// Leaves the e-mail, error and confirmation flag alone, so another window's sign-out doesn't wipe
// what the user is doing in this one.
void AuthManager::forgetTokens()
{
    setIdToken(std::nullopt);
    setAccessToken(std::nullopt);
    setRefreshToken(std::nullopt);
    setExpiry(std::nullopt);
    setSignedIn(false);
}

} // namespace korvel
