#pragma once

#include "account/CognitoError.h"

#include <QObject>
#include <QString>
#include <optional>

namespace korvel {

// The account of one window: whether the user is signed in, the account's
// e-mail, the progress and error of the running account flow, and the
// tokens. Created signed out; it reads no keychain and sends nothing until
// asked to.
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
    explicit AuthManager(QObject* parent = nullptr);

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
    // clients ask for a bearer token instead of reading these.
    const std::optional<QString>& idToken() const { return m_idToken; }
    const std::optional<QString>& accessToken() const { return m_accessToken; }
    const std::optional<QString>& refreshToken() const { return m_refreshToken; }
    // When the id token stops being accepted, in seconds since 1970 UTC; kept
    // as the exact double so the stored text reads back to the same instant.
    const std::optional<double>& expiry() const { return m_expiry; }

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

private:
    template <typename T>
    void assign(T& field, const T& value, void (AuthManager::*changed)())
    {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    }

    bool m_isSignedIn = false;
    std::optional<QString> m_email;
    bool m_isAuthenticating = false;
    std::optional<QString> m_authError;
    bool m_needsConfirmation = false;
    std::optional<QString> m_idToken;
    std::optional<QString> m_accessToken;
    std::optional<QString> m_refreshToken;
    std::optional<double> m_expiry;
};

} // namespace korvel
