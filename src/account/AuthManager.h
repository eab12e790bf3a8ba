#pragma once

#include "account/CognitoError.h"
#include "account/UserPoolReply.h"
#include "platform/Preferences.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace korvel {

class AccountSession;
class WebAuthSession;

// The account of one window: whether the user is signed in, the account's
// e-mail, the progress and error of the running account flow, and the
// tokens. Created signed out; it reads no keychain and sends nothing until
// asked to.
//
// Asynchronous operations take an optional completion bound to a context
// object: `done` runs on the main thread when the operation has ended and
// its state is written, unless `context` was destroyed first. It may run
// before the call returns when nothing has to be waited for. The flows never
// fail to their caller: afterwards `authError` is none exactly when the flow
// succeeded, and the flags tell where the account stands.
//
//     auth.signInWithEmail(email, password, this, [this, &auth] {
//         if (!auth.authError()) close();
//     });
//     auth.freshIdToken(this, [this](std::optional<QString> token) {
//         if (!token) { /* report "not signed in" */ return; }
//         request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
//     });
class AuthManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSignedIn READ isSignedIn WRITE setSignedIn NOTIFY isSignedInChanged)
    Q_PROPERTY(std::optional<QString> email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(bool isAuthenticating READ isAuthenticating WRITE setAuthenticating NOTIFY isAuthenticatingChanged)
    Q_PROPERTY(std::optional<QString> authError READ authError WRITE setAuthError NOTIFY authErrorChanged)
    Q_PROPERTY(bool needsConfirmation READ needsConfirmation WRITE setNeedsConfirmation NOTIFY needsConfirmationChanged)
    Q_PROPERTY(std::optional<QString> idToken READ idToken NOTIFY idTokenChanged)
    Q_PROPERTY(std::optional<QString> accessToken READ accessToken NOTIFY accessTokenChanged)
    Q_PROPERTY(std::optional<QString> refreshToken READ refreshToken NOTIFY refreshTokenChanged)
    Q_PROPERTY(std::optional<double> expiry READ expiry NOTIFY expiryChanged)
public:
    using Done = std::function<void()>;
    using TokenDone = std::function<void(std::optional<QString>)>;

    // `session` is the ground the account shares with the process (network,
    // secrets, clock, sign-out); `preferences` holds the user-pool settings.
    AuthManager(AccountSession& session, const Preferences& preferences, QObject* parent = nullptr);

    AccountSession& session() const { return *m_session; }

    // Every setter notifies only when the value differs; an empty text
    // differs from none.
    bool isSignedIn() const { return m_isSignedIn; }
    void setSignedIn(bool signedIn);
    // The signed-in account's e-mail, or that of a pending sign-up or reset.
    const std::optional<QString>& email() const { return m_email; }
    void setEmail(const std::optional<QString>& email);
    // An account flow is running.
    bool isAuthenticating() const { return m_isAuthenticating; }
    void setAuthenticating(bool authenticating);
    // The sentence of the last failed account flow; none after a success.
    const std::optional<QString>& authError() const { return m_authError; }
    void setAuthError(const std::optional<QString>& error);
    // A sign-up waits for the code the service e-mailed.
    bool needsConfirmation() const { return m_needsConfirmation; }
    void setNeedsConfirmation(bool needsConfirmation);

    // The token set, written only by the account's own flows. Backend
    // clients ask freshIdToken() instead of reading these.
    const std::optional<QString>& idToken() const { return m_idToken; }
    const std::optional<QString>& accessToken() const { return m_accessToken; }
    const std::optional<QString>& refreshToken() const { return m_refreshToken; }
    // When the id token stops being accepted, in seconds since 1970 UTC; kept
    // as the exact double so the stored text reads back to the same instant.
    const std::optional<double>& expiry() const { return m_expiry; }

    // Brings back the stored sign-in when the window is first shown,
    // refreshing the tokens when they have expired.
    void restore(QObject* context = nullptr, Done done = {});
    // The id token to send as the bearer credential, refreshed first when it
    // expires within 30 seconds; none when no usable token can be had.
    // Callers that ask while a refresh runs share its outcome.
    void freshIdToken(QObject* context, TokenDone done);
    // Forgets the token set in every window of the process and removes it
    // from the keychain. Local only: nothing is sent.
    void signOut();

    // The e-mail flows of the login panel. Arguments are sent unchanged.
    void signInWithEmail(const QString& email, const QString& password, QObject* context = nullptr,
                         Done done = {});
    void signUpWithEmail(const QString& email, const QString& password, QObject* context = nullptr,
                         Done done = {});
    void confirmSignUp(const QString& email, const QString& code, QObject* context = nullptr, Done done = {});
    void forgotPassword(const QString& email, QObject* context = nullptr, Done done = {});
    void confirmForgotPassword(const QString& email, const QString& code, const QString& newPassword,
                               QObject* context = nullptr, Done done = {});

    // Signs in with Google through the hosted pages in the user's browser.
    // The sign-in waits for its callback link until handleBrowserCallback()
    // brings it, cancelBrowserSignIn() or a newer account flow ends it, or
    // ten minutes pass; the last three end it silently.
    void signInWithGoogle(QObject* context = nullptr, Done done = {});
    bool isBrowserSignInPending() const;
    void cancelBrowserSignIn();
    // True when `link` is the callback of this account's waiting browser
    // sign-in, which then goes on to exchange the code; other links are
    // ignored and the sign-in keeps waiting.
    bool handleBrowserCallback(const QUrl& link);

    // Turns a refused user-pool call into the sentence the login panel
    // shows, ending the running flow. `email` is the address the failed flow
    // used; an unconfirmed account makes it the pending one.
    void handleCognitoError(const CognitoError& error, const std::optional<QString>& email);

signals:
    void isSignedInChanged();
    void emailChanged();
    void isAuthenticatingChanged();
    void authErrorChanged();
    void needsConfirmationChanged();
    void idTokenChanged();
    void accessTokenChanged();
    void refreshTokenChanged();
    void expiryChanged();
    void browserSignInPendingChanged();

private:
    // A completion that runs only while its context lives.
    template <typename... Args>
    struct Bound {
        QPointer<QObject> context;
        std::function<void(Args...)> done;
        void operator()(Args... args) const
        {
            if (context && done)
                done(args...);
        }
    };

    void cognitoCall(const QString& target, const QJsonObject& body, std::function<void(const UserPoolReply&)> done);
    // One e-mail flow: the client-id check, the call, and the error mapping.
    // `succeeded` applies the flow's changes and may refuse the reply.
    void runFlow(const QString& target, QJsonObject body, const std::optional<QString>& email,
                 std::function<std::optional<CognitoError>(const QJsonObject&)> succeeded, Bound<> done);
    void exchangeAuthorizationCode(const QString& code, const QString& domain, const QString& clientId,
                                   const QString& codeVerifier, const Bound<>& finished);
    std::optional<CognitoError> handleAuthenticationResult(const QJsonObject& reply,
                                                           const std::optional<QString>& email);

    void loadTokensFromKeychain();
    bool isExpired() const;
    void refreshTokens(std::function<void(bool)> done);
    void persistTokens(const QJsonObject& record, const std::optional<QString>& email, bool keepRefreshToken);
    void setSignedInFromStore();
    // What a sign-out anywhere in the process does to this window.
    void forgetTokens();

    void setIdToken(const std::optional<QString>& token);
    void setAccessToken(const std::optional<QString>& token);
    void setRefreshToken(const std::optional<QString>& token);
    void setExpiry(const std::optional<double>& expiry);

    template <typename T>
    void assign(T& field, const T& value, void (AuthManager::*changed)())
    {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    }

    AccountSession* m_session;
    Preferences m_preferences;
    bool m_isSignedIn = false;
    std::optional<QString> m_email;
    bool m_isAuthenticating = false;
    std::optional<QString> m_authError;
    bool m_needsConfirmation = false;
    std::optional<QString> m_idToken;
    std::optional<QString> m_accessToken;
    std::optional<QString> m_refreshToken;
    std::optional<double> m_expiry;
    // The browser sign-in waiting for its callback, if any.
    QPointer<WebAuthSession> m_webAuthSession;
    // Callers waiting for the refresh in flight; empty when none runs.
    std::vector<std::function<void(bool)>> m_refreshWaiters;
};

} // namespace korvel
