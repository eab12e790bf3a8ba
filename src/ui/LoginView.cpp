/*
 * Runs the account forms in one panel: sign-in, sign-up, code confirmation and the two steps of a
 * password reset. The fields exist from the start, and m_mode decides which are visible and what
 * submit does. submit calls the AuthManager, whose callbacks move the panel to the next step or
 * start a sign-in. The manager's change signals lead to showAuthState, typing leads to
 * showSubmitState, and a change of appearance to applyColors. Together these keep the widgets
 * matched to the mode, the typed texts and the manager's state.
 */
#include "ui/LoginView.h"

#include "account/AuthManager.h"
#include "ui/AccentButton.h"
#include "ui/AccentCheckBox.h"
#include "ui/Color.h"
#include "ui/GoogleSignInButton.h"
#include "ui/IconButton.h"
#include "ui/LoginFieldBox.h"
#include "ui/RoundedBox.h"
#include "ui/TextLinkButton.h"
#include "ui/Theme.h"
#include "ui/UiFont.h"
#include "ui/WidgetColors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace korvel {

namespace {

constexpr int kCardWidth = 420;
constexpr int kMargin = 32;
constexpr int kSectionSpacing = 20;
constexpr int kCloseInset = 16;
constexpr int kCloseDiameter = 26;

QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

QString trimmed(const QLineEdit* edit)
{
    return edit->text().trimmed();
}

// What the chain reads from the fields: the password and the new password
// exactly as typed, the code trimmed.
struct TypedTexts {
    QString password;
    QString code;
    QString newPassword;
};

} // namespace

// The fields and eye buttons come first because the boxes wrap them, and applyColors, showMode and
// showAuthState come last because they use the widgets built before. The manager is held by
// reference and must outlive the panel.
LoginView::LoginView(AuthManager& auth, std::function<void()> onClose, UrlOpener& opener, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_onClose(std::move(onClose))
    , m_opener(opener)
{
    setFixedWidth(kCardWidth);

    m_emailEdit = new QLineEdit(this);
    m_passwordEdit = new QLineEdit(this);
    m_codeEdit = new QLineEdit(this);
    m_newPasswordEdit = new QLineEdit(this);
    m_passwordEye = buildEyeButton("passwordEye");
    m_newPasswordEye = buildEyeButton("newPasswordEye");
    m_emailBox = buildField(m_emailEdit, QStringLiteral("Email"), "emailField");
    m_passwordBox = buildField(m_passwordEdit, QStringLiteral("Password"), "passwordField", m_passwordEye);
    m_codeBox = buildField(m_codeEdit, QStringLiteral("Verification code"), "codeField");
    m_newPasswordBox = buildField(m_newPasswordEdit, QStringLiteral("New password"), "newPasswordField", m_newPasswordEye);
    m_emailEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    setPasswordsShown(false);

    m_googleButton = new GoogleSignInButton(this);
    m_googleButton->setObjectName(QStringLiteral("googleButton"));
    connect(m_googleButton, &QAbstractButton::clicked, this, [this] { m_auth.signInWithGoogle(); });

    m_errorText = makeLabel(QString(), uiFont(12), this);
    m_errorText->setObjectName(QStringLiteral("errorText"));
    m_errorText->setWordWrap(true);

    m_primaryButton = new AccentButton(this);
    m_primaryButton->setObjectName(QStringLiteral("primaryButton"));
    connect(m_primaryButton, &QAbstractButton::clicked, this, &LoginView::submit);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    stack->setSpacing(kSectionSpacing);
    stack->addWidget(buildHeader());
    stack->addWidget(m_googleButton);
    stack->addWidget(buildOrDivider());
    stack->addWidget(m_emailBox);
    stack->addWidget(m_passwordBox);
    stack->addWidget(buildRememberForgotRow());
    stack->addWidget(m_codeBox);
    stack->addWidget(m_newPasswordBox);
    stack->addWidget(m_errorText);
    stack->addWidget(buildBrowserWaitRow());
    stack->addWidget(m_primaryButton);
    stack->addWidget(buildFooter());

    // Without a close callback there is no close button, which resizeEvent allows for. The button
    // is not in the stack: it lies over the header's corner and is placed by hand.
    if (m_onClose) {
        m_closeButton = new IconButton(QStringLiteral("xmark"), 11, Color::themeTextSecondary(), this);
        m_closeButton->setObjectName(QStringLiteral("closeButton"));
        m_closeButton->setBackdrop(Color::themeCard(), kCloseDiameter);
        m_closeButton->setFixedSize(kCloseDiameter, kCloseDiameter);
        connect(m_closeButton, &QAbstractButton::clicked, this, [this] { m_onClose(); });
    }

    // Return: e-mail → password, password and code → submit, new password → nothing.
    connect(m_emailEdit, &QLineEdit::returnPressed, this, [this] {
        // In Mode::Forgot the password box is hidden, so Return does nothing there. isVisibleTo
        // asks about the box within the panel and not whether the panel itself is on screen.
        if (m_passwordBox->isVisibleTo(this))
            m_passwordEdit->setFocus(Qt::OtherFocusReason);
    });
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, &LoginView::submit);
    connect(m_codeEdit, &QLineEdit::returnPressed, this, &LoginView::submit);
    for (QLineEdit* edit : {m_emailEdit, m_passwordEdit, m_codeEdit, m_newPasswordEdit})
        connect(edit, &QLineEdit::textChanged, this, &LoginView::showSubmitState);
    connect(m_emailEdit, &QLineEdit::textChanged, this, [this] { m_subtitle->setText(subtitle()); });

    connect(&m_auth, &AuthManager::isAuthenticatingChanged, this, &LoginView::showAuthState);
    connect(&m_auth, &AuthManager::authErrorChanged, this, &LoginView::showAuthState);
    connect(&m_auth, &AuthManager::browserSignInPendingChanged, this, &LoginView::showAuthState);
    connect(&Theme::shared(), &Theme::appearanceChanged, this, &LoginView::applyColors);

    applyColors();
    // showMode is called directly because setMode returns early when the mode does not change.
    showMode();
    showAuthState();
}

QWidget* LoginView::buildHeader()
{
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_title = makeLabel(QString(), uiFont(26, QFont::Bold), header);
    m_title->setObjectName(QStringLiteral("title"));
    m_subtitle = makeLabel(QString(), uiFont(13), header);
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    m_subtitle->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    return header;
}

QWidget* LoginView::buildOrDivider()
{
    m_orDivider = new QWidget(this);
    m_orDivider->setObjectName(QStringLiteral("orDivider"));
    auto* row = new QHBoxLayout(m_orDivider);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_orLabel = makeLabel(QStringLiteral("OR"), uiFont(11, QFont::DemiBold), m_orDivider);
    // A plain widget one pixel high, filled with its palette's Window colour, serves as a line;
    // applyColors sets that colour. Both lines are kept so that the label can stand between them,
    // and their equal stretch centres it.
    for (int i = 0; i < 2; ++i) {
        auto* line = new QWidget(m_orDivider);
        line->setFixedHeight(1);
        line->setAutoFillBackground(true);
        m_dividerLines.append(line);
    }
    row->addWidget(m_dividerLines[0], 1, Qt::AlignVCenter);
    row->addWidget(m_orLabel);
    row->addWidget(m_dividerLines[1], 1, Qt::AlignVCenter);
    return m_orDivider;
}

QWidget* LoginView::buildRememberForgotRow()
{
    m_rememberForgotRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_rememberForgotRow);
    row->setContentsMargins(0, 0, 0, 0);
    // Ticked by default; it governs nothing, since the account keeps its
    // tokens in the keychain either way.
    m_rememberPassword = new AccentCheckBox(QStringLiteral("Remember Password"), m_rememberForgotRow);
    m_rememberPassword->setObjectName(QStringLiteral("rememberPassword"));
    m_rememberPassword->setChecked(true);
    auto* forgot = new TextLinkButton(QStringLiteral("Forgot password?"), uiFont(12, QFont::Medium),
                                      Color::themeAccent(), m_rememberForgotRow);
    forgot->setObjectName(QStringLiteral("forgotPasswordLink"));
    connect(forgot, &QAbstractButton::clicked, this, [this] { switchTo(Mode::Forgot); });
    row->addWidget(m_rememberPassword);
    row->addStretch();
    row->addWidget(forgot);
    return m_rememberForgotRow;
}

QWidget* LoginView::buildBrowserWaitRow()
{
    // A browser never reports that the user gave up, so a waiting sign-in
    // can be cancelled here.
    m_browserWaitRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_browserWaitRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_browserWaitLabel =
        makeLabel(QStringLiteral("Continue signing in with Google in your browser."), uiFont(12), m_browserWaitRow);
    m_browserWaitLabel->setWordWrap(true);
    auto* cancel = new TextLinkButton(QStringLiteral("Cancel"), uiFont(12, QFont::DemiBold), Color::themeAccent(),
                                      m_browserWaitRow);
    cancel->setObjectName(QStringLiteral("cancelBrowserSignIn"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { m_auth.cancelBrowserSignIn(); });
    row->addStretch();
    row->addWidget(m_browserWaitLabel);
    row->addWidget(cancel);
    row->addStretch();
    return m_browserWaitRow;
}

QWidget* LoginView::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_legalText = new QLabel(footer);
    m_legalText->setObjectName(QStringLiteral("legalText"));
    m_legalText->setTextFormat(Qt::RichText);
    m_legalText->setFont(uiFont(11));
    m_legalText->setAlignment(Qt::AlignHCenter);
    m_legalText->setWordWrap(true);
    // With external links off, QLabel emits linkActivated instead of opening the address itself,
    // so openLegalLink can check it first.
    m_legalText->setOpenExternalLinks(false);
    m_legalText->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_legalText, &QLabel::linkActivated, this, &LoginView::openLegalLink);

    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(4);
    m_accountQuestion = makeLabel(QString(), uiFont(12), footer);
    m_accountSwitchLink = new TextLinkButton(QString(), uiFont(12, QFont::DemiBold), Color::themeAccent(), footer);
    m_accountSwitchLink->setObjectName(QStringLiteral("accountSwitchLink"));
    // From Mode::Login the link goes to sign-up, and from each other mode back to Mode::Login.
    // This has to match the two link texts in showMode.
    connect(m_accountSwitchLink, &QAbstractButton::clicked, this,
            [this] { switchTo(m_mode == Mode::Login ? Mode::SignUp : Mode::Login); });
    switchRow->addStretch();
    switchRow->addWidget(m_accountQuestion);
    switchRow->addWidget(m_accountSwitchLink);
    switchRow->addStretch();

    column->addWidget(m_legalText);
    column->addLayout(switchRow);
    return footer;
}

LoginFieldBox* LoginView::buildField(QLineEdit* edit, const QString& prompt, const char* name, IconButton* eye)
{
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(prompt);
    return new LoginFieldBox(edit, eye, this);
}

IconButton* LoginView::buildEyeButton(const char* name)
{
    auto* eye = new IconButton(QStringLiteral("eye"), 13, Color::themeTextSecondary(), this);
    eye->setObjectName(QString::fromLatin1(name));
    // A click must not take the keyboard focus from the field, or the user would lose the caret
    // and the box its accent ring.
    eye->setFocusPolicy(Qt::NoFocus);
    // One switch for both password fields: revealing one reveals the other.
    connect(eye, &QAbstractButton::clicked, this,
            [this] { setPasswordsShown(m_passwordEdit->echoMode() == QLineEdit::Password); });
    return eye;
}

// Tells whether the fields of the current mode are filled, without judging their content. E-mail
// and code are trimmed first, so two spaces count as empty; a password of two spaces counts as
// typed, since it is sent as it stands.
bool LoginView::canSubmit() const
{
    switch (m_mode) {
    case Mode::Login:
    case Mode::SignUp:
        return !trimmed(m_emailEdit).isEmpty() && !m_passwordEdit->text().isEmpty();
    case Mode::Confirm:
        return !trimmed(m_codeEdit).isEmpty();
    case Mode::Forgot:
        return !trimmed(m_emailEdit).isEmpty();
    case Mode::ForgotConfirm:
        return !trimmed(m_codeEdit).isEmpty() && !m_newPasswordEdit->text().isEmpty();
    }
    return false;
}

std::optional<LoginView::Field> LoginView::focusedField() const
{
    if (m_emailBox->isFocused())
        return Field::Email;
    if (m_passwordBox->isFocused())
        return Field::Password;
    if (m_codeBox->isFocused())
        return Field::Code;
    if (m_newPasswordBox->isFocused())
        return Field::NewPassword;
    return std::nullopt;
}

void LoginView::submit()
{
    // The disabled button is not enough of a guard, because Return in the password and code fields
    // calls submit directly. A second request is refused while one runs.
    if (!canSubmit() || m_auth.isAuthenticating())
        return;
    // Copied into the callbacks, so a follow-up sign-in uses the address this chain started with
    // even if the field has changed since.
    const QString email = trimmed(m_emailEdit);
    // A chain runs to its end even when the panel closes meanwhile: it then
    // goes on with the texts typed when it started.
    const TypedTexts started{m_passwordEdit->text(), trimmed(m_codeEdit), m_newPasswordEdit->text()};
    const QPointer<LoginView> panel(this);
    // While the panel lives this reads the fields afresh; once the QPointer is null it returns the
    // copy. A password typed at sign-up is still in its hidden field in Mode::Confirm, so the
    // sign-in after confirmation can use it.
    const auto typed = [panel, started] {
        if (!panel)
            return started;
        return TypedTexts{panel->m_passwordEdit->text(), trimmed(panel->m_codeEdit), panel->m_newPasswordEdit->text()};
    };
    // The callbacks capture this reference and not the panel's member, since they may run after
    // the panel is gone; the manager has to outlive them.
    AuthManager& auth = m_auth;
    switch (m_mode) {
    case Mode::Login:
        // A sign-in can reveal an account that still awaits its code; the panel then goes to
        // Mode::Confirm, and the hidden e-mail field keeps the address for the next submit. Other
        // outcomes leave the mode alone, and an error appears through showAuthState.
        auth.signInWithEmail(email, started.password, &auth, [panel, &auth] {
            if (panel && auth.needsConfirmation())
                panel->setMode(Mode::Confirm);
        });
        break;
    case Mode::SignUp:
        auth.signUpWithEmail(email, started.password, &auth, [panel, &auth] {
            if (panel && auth.needsConfirmation())
                panel->setMode(Mode::Confirm);
        });
        break;
    case Mode::Confirm:
        // Signs in straight after the code is accepted. Both conditions must hold: no confirmation
        // outstanding and no error. The callback reaches the panel only through typed, so it also
        // works after the panel has closed.
        auth.confirmSignUp(email, started.code, &auth, [&auth, email, typed] {
            if (!auth.needsConfirmation() && !auth.authError())
                auth.signInWithEmail(email, typed().password);
        });
        break;
    case Mode::Forgot:
        auth.forgotPassword(email, &auth, [panel, &auth] {
            if (panel && !auth.authError())
                panel->setMode(Mode::ForgotConfirm);
        });
        break;
    case Mode::ForgotConfirm:
        auth.confirmForgotPassword(email, started.code, started.newPassword, &auth, [&auth, email, typed] {
            if (!auth.authError())
                auth.signInWithEmail(email, typed().newPassword);
        });
        break;
    }
}

// For changes the user asks for: the old step's error is cleared first. The callbacks in submit
// use setMode instead, which leaves the manager's error as it is.
void LoginView::switchTo(Mode mode)
{
    m_auth.setAuthError(std::nullopt);
    setMode(mode);
}

void LoginView::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    showMode();
}

QString LoginView::subtitle() const
{
    switch (m_mode) {
    case Mode::Login:
        return QStringLiteral("Log in to your account to use Korvel");
    case Mode::SignUp:
        return QStringLiteral("Create an account to use Korvel");
    case Mode::Confirm: {
        const QString typed = m_emailEdit->text();
        return QStringLiteral("Enter the code we emailed to ") + (typed.isEmpty() ? QStringLiteral("you") : typed);
    }
    case Mode::Forgot:
        return QStringLiteral("We'll email you a code to reset your password");
    case Mode::ForgotConfirm:
        return QStringLiteral("Enter the code and choose a new password");
    }
    return {};
}

void LoginView::showMode()
{
    struct StepTexts {
        const char* title;
        const char* button;
    };
    // Indexed by the value of m_mode, so the rows must stand in the order of Mode's values, and a
    // new mode needs a row of its own. Without one, the lookup below would read past the end or
    // show another step's texts.
    static const StepTexts texts[] = {
        {"Log in", "Log in"},
        {"Sign up", "Sign up"},
        {"Confirm your email", "Confirm"},
        {"Reset password", "Send reset code"},
        {"Set a new password", "Update password"},
    };
    const StepTexts& step = texts[int(m_mode)];
    m_title->setText(QString::fromLatin1(step.title));
    m_subtitle->setText(subtitle());
    m_primaryButton->setText(QString::fromLatin1(step.button));

    // Sign-in and sign-up share the Google button, the divider and the two main fields. Hidden
    // fields keep their texts, which submit relies on for the e-mail in Mode::Confirm and
    // Mode::ForgotConfirm.
    const bool withGoogle = m_mode == Mode::Login || m_mode == Mode::SignUp;
    m_googleButton->setVisible(withGoogle);
    m_orDivider->setVisible(withGoogle);
    m_emailBox->setVisible(m_mode == Mode::Login || m_mode == Mode::SignUp || m_mode == Mode::Forgot);
    m_passwordBox->setVisible(withGoogle);
    m_rememberForgotRow->setVisible(m_mode == Mode::Login);
    m_codeBox->setVisible(m_mode == Mode::Confirm || m_mode == Mode::ForgotConfirm);
    m_newPasswordBox->setVisible(m_mode == Mode::ForgotConfirm);

    if (m_mode == Mode::Login) {
        m_accountQuestion->setText(QStringLiteral("Don't have an account yet?"));
        m_accountSwitchLink->setText(QStringLiteral("Sign up"));
    } else {
        m_accountQuestion->setText(QStringLiteral("Already have an account?"));
        m_accountSwitchLink->setText(QStringLiteral("Log in"));
    }
    showSubmitState();
}

void LoginView::showAuthState()
{
    // An error that is present but empty is treated here as none, and the label is hidden so that
    // it takes no room in the stack.
    const std::optional<QString>& error = m_auth.authError();
    const bool hasError = error && !error->isEmpty();
    m_errorText->setText(hasError ? *error : QString());
    m_errorText->setVisible(hasError);
    m_browserWaitRow->setVisible(m_auth.isBrowserSignInPending());
    m_googleButton->setEnabled(!m_auth.isAuthenticating());
    m_primaryButton->setBusy(m_auth.isAuthenticating());
    showSubmitState();
}

void LoginView::showSubmitState()
{
    // Disabled and dimmed are separate: an incomplete form gives both, while a complete form with
    // a request running is disabled but not dimmed.
    const bool complete = canSubmit();
    m_primaryButton->setEnabled(complete && !m_auth.isAuthenticating());
    m_primaryButton->setDimmed(!complete);
}

void LoginView::setPasswordsShown(bool shown)
{
    // The echo mode doubles as the stored state: a click on an eye reads it from the password
    // field and asks for the opposite. That works because both fields change together here. The
    // icon shows the action to come, "eye.slash" while the texts are readable.
    const QLineEdit::EchoMode echo = shown ? QLineEdit::Normal : QLineEdit::Password;
    const QString icon = shown ? QStringLiteral("eye.slash") : QStringLiteral("eye");
    for (QLineEdit* edit : {m_passwordEdit, m_newPasswordEdit})
        edit->setEchoMode(echo);
    for (IconButton* eye : {m_passwordEye, m_newPasswordEye})
        eye->setIconName(icon);
}

void LoginView::applyColors()
{
    // Palettes and rich text hold resolved colours, so they do not follow the appearance by
    // themselves and are set again at each change.
    const QColor primary = Color::themeTextPrimary().current();
    const QColor subtle = Color::themeTextSecondary().current();
    setTextColor(*m_title, primary);
    for (QLabel* label : {m_subtitle, m_orLabel, m_browserWaitLabel, m_legalText, m_accountQuestion})
        setTextColor(*label, subtle);
    setTextColor(*m_errorText, Color::themeDanger().current());
    for (QWidget* line : std::as_const(m_dividerLines)) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, Color::themeBorder().current());
        line->setPalette(palette);
    }
    for (QLineEdit* edit : {m_emailEdit, m_passwordEdit, m_codeEdit, m_newPasswordEdit}) {
        setTextColor(*edit, primary);
        // Read after setTextColor, so that a colour set there is not overwritten by an older
        // palette. The transparent Base lets the box painted by LoginFieldBox show through.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::PlaceholderText, subtle);
        palette.setColor(QPalette::Base, Qt::transparent);
        edit->setPalette(palette);
    }
    m_googleButton->applyColors();
    m_legalText->setText(makeLegalText());
}

QString LoginView::makeLegalText() const
{
    // One arg call fills the three places in a single pass, so a "%20" in an encoded address is
    // not taken for the place %2. Escaping the address keeps a quote or ampersand in it from
    // breaking the href attribute.
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none\">%3</a>");
    const QString accent = Color::themeAccent().current().name();
    return QStringLiteral("By continuing, you agree to the ")
        + link.arg(privacyPolicyUrl().toString(QUrl::FullyEncoded).toHtmlEscaped(), accent, QStringLiteral("Privacy Policy"))
        + QStringLiteral(" and ")
        + link.arg(termsOfUseUrl().toString(QUrl::FullyEncoded).toHtmlEscaped(), accent, QStringLiteral("Terms of Use"))
        + QStringLiteral(".");
}

void LoginView::openLegalLink(const QString& link)
{
    // Only a well-formed https address is handed to the opener; a link of another scheme is
    // ignored without a message. The website base therefore has to be https for the two links to
    // work.
    const QUrl url(link, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https"))
        m_opener.openUrl(url);
}

QUrl LoginView::privacyPolicyUrl()
{
    // The base and the path are joined as adjacent string literals, so KORVEL_WEBSITE_URL must be
    // a literal itself, without a slash at its end.
    return QUrl(QStringLiteral(KORVEL_WEBSITE_URL "/privacy"));
}

QUrl LoginView::termsOfUseUrl()
{
    return QUrl(QStringLiteral(KORVEL_WEBSITE_URL "/terms"));
}

void LoginView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRoundedBox(painter, rect(), 22, Color::themePanel().current());
}

void LoginView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_closeButton) {
        // At the fixed width of 420 the left edge is 420 - 16 - 26 = 378, which leaves 16 pixels
        // to the right and above. Raising keeps the button over the header, which reaches into
        // that corner.
        m_closeButton->move(width() - kCloseInset - kCloseDiameter, kCloseInset);
        m_closeButton->raise();
    }
}

} // namespace korvel
