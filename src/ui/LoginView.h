#pragma once

#include "platform/UrlOpener.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace korvel {

class AccentButton;
class AccentCheckBox;
class AuthManager;
class GoogleSignInButton;
class IconButton;
class LoginFieldBox;
class TextLinkButton;

// The sign-in panel: one card in which the user signs in with e-mail and
// password, signs up and confirms the e-mailed code, resets a forgotten
// password, or signs in with Google in the browser. It holds only what the
// user typed and the current step; the window's account does the work and
// the panel reads the outcome back from it. It never closes itself: a caller
// that wants it gone after a sign-in watches AuthManager::isSignedIn.
class LoginView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Login, SignUp, Confirm, Forgot, ForgotConfirm };
    enum class Field { Email, Password, Code, NewPassword };

    // Without `onClose` the card has no close button. `opener` opens the
    // privacy and terms pages.
    LoginView(AuthManager& auth, std::function<void()> onClose, UrlOpener& opener = UrlOpener::standard(),
              QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // Whether the current step's input is complete enough to send.
    bool canSubmit() const;
    std::optional<Field> focusedField() const;

    // The product web site's pages behind the legal line.
    static QUrl privacyPolicyUrl();
    static QUrl termsOfUseUrl();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The main button, and Return in the password and code fields.
    void submit();
    void switchTo(Mode mode);
    void setMode(Mode mode);
    QString subtitle() const;

    void showMode();
    void showAuthState();
    void showSubmitState();
    void setPasswordsShown(bool shown);
    void applyColors();
    QString makeLegalText() const;
    void openLegalLink(const QString& link);

    QWidget* buildHeader();
    QWidget* buildOrDivider();
    QWidget* buildRememberForgotRow();
    QWidget* buildBrowserWaitRow();
    QWidget* buildFooter();
    LoginFieldBox* buildField(QLineEdit* edit, const QString& prompt, const char* name, IconButton* eye = nullptr);
    IconButton* buildEyeButton(const char* name);

    AuthManager& m_auth;
    std::function<void()> m_onClose;
    UrlOpener& m_opener;
    Mode m_mode = Mode::Login;

    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    GoogleSignInButton* m_googleButton = nullptr;
    QWidget* m_orDivider = nullptr;
    QList<QWidget*> m_dividerLines;
    QLabel* m_orLabel = nullptr;
    QLineEdit* m_emailEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QLineEdit* m_codeEdit = nullptr;
    QLineEdit* m_newPasswordEdit = nullptr;
    LoginFieldBox* m_emailBox = nullptr;
    LoginFieldBox* m_passwordBox = nullptr;
    LoginFieldBox* m_codeBox = nullptr;
    LoginFieldBox* m_newPasswordBox = nullptr;
    IconButton* m_passwordEye = nullptr;
    IconButton* m_newPasswordEye = nullptr;
    QWidget* m_rememberForgotRow = nullptr;
    AccentCheckBox* m_rememberPassword = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_browserWaitRow = nullptr;
    QLabel* m_browserWaitLabel = nullptr;
    AccentButton* m_primaryButton = nullptr;
    QLabel* m_legalText = nullptr;
    QLabel* m_accountQuestion = nullptr;
    TextLinkButton* m_accountSwitchLink = nullptr;
    IconButton* m_closeButton = nullptr;
};

} // namespace korvel
