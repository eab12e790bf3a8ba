#include "account/AuthManager.h"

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
    return std::nullopt;
}

} // namespace

AuthManager::AuthManager(QObject* parent)
    : QObject(parent)
{
}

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

void AuthManager::handleCognitoError(const CognitoError& error, const std::optional<QString>& email)
{
    if (error.type == QLatin1String("UserNotConfirmedException")) {
        setEmail(email);
        setNeedsConfirmation(true);
        setAuthenticating(false);
        setAuthError(QStringLiteral("Please confirm your account \u2014 enter the code we emailed you."));
        return;
    }
    setAuthenticating(false);
    setAuthError(sentenceFor(error.type).value_or(error.message));
}

} // namespace korvel
