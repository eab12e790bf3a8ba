/*
 * Works the login panel as a user would, by clicking and typing into child widgets found by object
 * name, against a fake user pool and a URL opener that records instead of opening. A test queues
 * the pool's answers first, then submits, waits for the sign-in manager to settle, and finally
 * compares the panel's state and the requests the pool received. The panel moves between its steps
 * according to those answers, while errors and the busy state come from the manager that panel and
 * test share.
 */
#include "FakeAccount.h"
#include "QtPrinters.h"
#include "RecordingUrlOpener.h"
#include "WaitUntil.h"
#include "ui/AccentButton.h"
#include "ui/AccentCheckBox.h"
#include "ui/LoginView.h"
#include "ui/TextLinkButton.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using Mode = LoginView::Mode;

// A body that is not a JSON object gives an empty object, so a lookup in it fails the comparison
// instead of crashing.
QJsonObject bodyOf(const test::FakeHttpServer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Holds one panel with its account, browser and close counter. The members are built before the
// constructor body runs, so the panel already exists when the preference and the URL opener are
// set.
class LoginViewTest : public ::testing::Test {
protected:
    LoginViewTest()
    {
        account.settings.preferences().setValue(QStringLiteral("cognito_hosted_ui_domain"),
                                                account.pool.url().toString());
        account.session.setUrlOpener(browser);
        view.show();
        // Keyboard focus works only in the active window, and some tests send keys.
        QApplication::setActiveWindow(&view);
    }

    template <typename T = QWidget>
    T* part(const char* name) const
    {
        // A missing name is recorded as a failure but null is still returned, since an ASSERT
        // cannot be used in a function that returns a value. Most callers dereference the result
        // at once, so the name has to exist in the panel, even if the widget is hidden.
        T* found = view.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QLineEdit* email() const { return part<QLineEdit>("emailField"); }
    QLineEdit* password() const { return part<QLineEdit>("passwordField"); }
    QLineEdit* code() const { return part<QLineEdit>("codeField"); }
    QLineEdit* newPassword() const { return part<QLineEdit>("newPasswordField"); }
    AccentButton* primary() const { return part<AccentButton>("primaryButton"); }
    QString title() const { return part<QLabel>("title")->text(); }
    QString subtitle() const { return part<QLabel>("subtitle")->text(); }
    // Asks whether the widget would be visible within the panel, so the answer depends on what the
    // current step hides, not on the window being on screen.
    bool shown(const char* name) const { return part(name)->isVisibleTo(&view); }
    void click(const char* name) { QTest::mouseClick(part(name), Qt::LeftButton); }
    void pressReturn(QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); }

    // Answers the next user-pool call with success and `reply`.
    void poolSucceeds(const QJsonObject& reply = {})
    {
        // Has to be called before the action that sends the request. Several calls queue their
        // answers in the order in which the requests will arrive.
        account.pool.enqueue("POST", "/",
                             test::FakeHttpServer::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    }
    // Only this answer carries an ID token; the other steps succeed with an empty object.
    void poolSignsIn() { poolSucceeds({{"AuthenticationResult", QJsonObject{{"IdToken", test::FakeAccount::idTokenExpiringAt(1'700'003'600)}}}}); }
    // Relies on the click or key press having set isAuthenticating() before it returned; otherwise
    // the wait could end before the call had begun.
    bool waitForIdle() { return test::waitUntil([this] { return !auth.isAuthenticating(); }); }
    QStringList targets() const
    {
        // The header holds a service name and an operation joined by a dot, and only the part
        // after the dot is kept, such as "SignUp".
        QStringList sent;
        for (const test::FakeHttpServer::Request& request : account.pool.requests())
            sent.append(QString::fromLatin1(request.header("X-Amz-Target")).section('.', 1));
        return sent;
    }
    // Reaches a step the way a user does.
    void goTo(Mode mode)
    {
        // Expects the panel to be at Login. SignUp and Forgot are a single click away and return
        // at once; the two confirm steps need a successful pool call first, so they leave one
        // request in the pool's record, which tests that count requests must include.
        switch (mode) {
        case Mode::Login:
            return;
        case Mode::SignUp:
            click("accountSwitchLink");
            return;
        case Mode::Forgot:
            click("forgotPasswordLink");
            return;
        case Mode::Confirm:
            click("accountSwitchLink");
            email()->setText(QStringLiteral("a@example.com"));
            password()->setText(QStringLiteral("pw"));
            poolSucceeds();
            click("primaryButton");
            break;
        case Mode::ForgotConfirm:
            click("forgotPasswordLink");
            email()->setText(QStringLiteral("a@example.com"));
            poolSucceeds();
            click("primaryButton");
            break;
        }
        // A failed assertion here returns from goTo only, and the calling test carries on.
        ASSERT_TRUE(test::waitUntil([&] { return view.mode() == mode && !auth.isAuthenticating(); }));
        // Removes what was typed to get here, so a test starts the step with blank fields.
        for (QLineEdit* edit : {email(), password(), code(), newPassword()})
            edit->clear();
    }

    test::FakeAccount account;
    test::RecordingUrlOpener browser;
    // The order of these members matters: the manager comes from the account, and the panel is
    // built last from the manager and the browser, so it is also destroyed before them.
    AuthManager& auth = account.window();
    int closes = 0;
    LoginView view{auth, [this] { ++closes; }, browser};
};

TEST_F(LoginViewTest, ANewPanelOffersTheLogInStep)
{
    EXPECT_EQ(view.mode(), Mode::Login);
    EXPECT_EQ(title(), QStringLiteral("Log in"));
    EXPECT_EQ(subtitle(), QStringLiteral("Log in to your account to use Korvel"));
    for (const char* name : {"googleButton", "orDivider", "emailField", "passwordField", "rememberPassword",
                             "forgotPasswordLink", "closeButton"})
        EXPECT_TRUE(shown(name)) << name;
    // The fields of later steps exist from the start and are merely hidden, which is why they can
    // be found by name here.
    for (const char* name : {"codeField", "newPasswordField", "errorText", "cancelBrowserSignIn"})
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_TRUE(part<AccentCheckBox>("rememberPassword")->isChecked());
    EXPECT_EQ(part<TextLinkButton>("accountSwitchLink")->text(), QStringLiteral("Sign up"));
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(primary()->isEnabled());
    EXPECT_TRUE(primary()->isDimmed());
    EXPECT_EQ(view.width(), 420);
}

TEST_F(LoginViewTest, CanSubmitOnlyWithTheStepsInputFilledIn)
{
    struct Case {
        Mode mode;
        const char* email;
        const char* password;
        const char* code;
        const char* newPassword;
        bool expected;
    };
    // Blank space does not count as an email or a code, but it does count as a password: " \n"
    // fails as an email while "   " passes as a password. Only the current step's fields matter,
    // so a filled email and password do not help Confirm when the code is blank.
    const Case cases[] = {
        {Mode::Login, "a@example.com", "pw", "", "", true},
        {Mode::Login, " \n", "pw", "", "", false},
        {Mode::Login, "a@example.com", "   ", "", "", true},
        {Mode::Login, "a@example.com", "", "", "", false},
        {Mode::SignUp, " a@example.com ", "p", "", "", true},
        {Mode::SignUp, "", "p", "", "", false},
        {Mode::Forgot, "a@example.com", "", "", "", true},
        {Mode::Forgot, "  ", "pw", "", "", false},
        {Mode::Confirm, "", "", "123", "", true},
        {Mode::Confirm, "a@example.com", "pw", "  ", "", false},
        {Mode::ForgotConfirm, "", "", "123", " ", true},
        {Mode::ForgotConfirm, "", "", "123", "", false},
        {Mode::ForgotConfirm, "", "", " ", "new", false},
    };
    // Neighbouring cases with the same mode reuse the step already reached, so cases of one mode
    // should stay together.
    Mode reached = Mode::Login;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.email << "|" << c.password << "|" << c.code
                                        << "|" << c.newPassword);
        if (c.mode != reached) {
            click("accountSwitchLink"); // back to Log in, from any step
            // The link toggles between Login and SignUp. Coming from Login, the first click opens
            // SignUp and the second returns; from the other steps one click is enough.
            if (view.mode() != Mode::Login)
                click("accountSwitchLink");
            goTo(c.mode);
            reached = c.mode;
        }
        email()->setText(QString::fromLatin1(c.email));
        password()->setText(QString::fromLatin1(c.password));
        code()->setText(QString::fromLatin1(c.code));
        newPassword()->setText(QString::fromLatin1(c.newPassword));
        EXPECT_EQ(view.canSubmit(), c.expected);
        EXPECT_EQ(primary()->isEnabled(), c.expected);
        EXPECT_EQ(primary()->isDimmed(), !c.expected);
    }
}

TEST_F(LoginViewTest, SignUpThenConfirmSignsInWithTheEarlierPassword)
{
    click("accountSwitchLink");
    // The blanks around the email and password show what is trimmed: the email is sent without
    // them, though the subtitle repeats it as typed, and the password is sent unchanged.
    email()->setText(QStringLiteral(" a@example.com\n"));
    password()->setText(QStringLiteral(" secret "));
    poolSucceeds();
    click("primaryButton");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(view.mode(), Mode::Confirm);
    EXPECT_EQ(title(), QStringLiteral("Confirm your email"));
    EXPECT_EQ(subtitle(), QStringLiteral("Enter the code we emailed to  a@example.com\n"));
    EXPECT_FALSE(shown("googleButton"));
    EXPECT_FALSE(shown("orDivider"));

    code()->setText(QStringLiteral(" 123456 "));
    // One Return sets off two calls, the confirmation and then the sign-in, so both answers are
    // queued beforehand in that order.
    poolSucceeds();
    poolSignsIn();
    pressReturn(code());
    // Waiting for the signed-in state, not just for idle, covers both calls.
    ASSERT_TRUE(test::waitUntil([&] { return auth.isSignedIn(); }));
    EXPECT_EQ(targets(), (QStringList{"SignUp", "ConfirmSignUp", "InitiateAuth"}));
    const QList<test::FakeHttpServer::Request>& sent = account.pool.requests();
    EXPECT_EQ(bodyOf(sent[0])["Username"], "a@example.com");
    EXPECT_EQ(bodyOf(sent[0])["Password"], " secret ");
    EXPECT_EQ(bodyOf(sent[1])["ConfirmationCode"], "123456");
    EXPECT_EQ(bodyOf(sent[2])["AuthParameters"].toObject()["PASSWORD"], " secret ");
    // The panel stays where it is, fields filled, and never closes itself.
    EXPECT_EQ(view.mode(), Mode::Confirm);
    EXPECT_EQ(code()->text(), QStringLiteral(" 123456 "));
    EXPECT_EQ(closes, 0);
}

TEST_F(LoginViewTest, AWrongCodeStaysAndSignsNothingIn)
{
    goTo(Mode::Confirm);
    code()->setText(QStringLiteral("1"));
    // The panel chooses its sentence by the error type; the service's own message, "bad", does not
    // reach the user. No sign-in answer is queued because none may be asked for.
    account.pool.enqueue("POST", "/", test::FakeAccount::refusal("CodeMismatchException", "bad"));
    click("primaryButton");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(view.mode(), Mode::Confirm);
    EXPECT_EQ(part<QLabel>("errorText")->text(), QStringLiteral("That code is incorrect. Please try again."));
    EXPECT_TRUE(shown("errorText"));
    EXPECT_EQ(targets().size(), 2); // the sign-up of goTo, then the confirmation alone
    EXPECT_FALSE(auth.isSignedIn());
}

TEST_F(LoginViewTest, AnUnconfirmedSignInMovesToConfirmKeepingTheSentence)
{
    email()->setText(QStringLiteral("a@example.com"));
    password()->setText(QStringLiteral("pw"));
    // This refusal changes the step by itself, and unlike a click on a link it must leave the
    // error text in place.
    account.pool.enqueue("POST", "/", test::FakeAccount::refusal("UserNotConfirmedException", "x"));
    pressReturn(password());
    ASSERT_TRUE(test::waitUntil([&] { return view.mode() == Mode::Confirm; }));
    EXPECT_EQ(part<QLabel>("errorText")->text(),
              QStringLiteral("Please confirm your account \u2014 enter the code we emailed you."));
}

TEST_F(LoginViewTest, ForgotThenNewPasswordSignsInWithTheNewPassword)
{
    click("forgotPasswordLink");
    EXPECT_EQ(title(), QStringLiteral("Reset password"));
    email()->setText(QStringLiteral("a@example.com"));
    poolSucceeds();
    click("primaryButton");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(view.mode(), Mode::ForgotConfirm);
    EXPECT_EQ(title(), QStringLiteral("Set a new password"));

    code()->setText(QStringLiteral("42"));
    newPassword()->setText(QStringLiteral("n3w pass"));
    // Both the reset and the sign-in that follows take the password from the new password field;
    // the ordinary password field is never filled in this test.
    poolSucceeds();
    poolSignsIn();
    click("primaryButton");
    ASSERT_TRUE(test::waitUntil([&] { return auth.isSignedIn(); }));
    EXPECT_EQ(targets(), (QStringList{"ForgotPassword", "ConfirmForgotPassword", "InitiateAuth"}));
    const QList<test::FakeHttpServer::Request>& sent = account.pool.requests();
    EXPECT_EQ(bodyOf(sent[1])["Password"], "n3w pass");
    EXPECT_EQ(bodyOf(sent[2])["AuthParameters"].toObject()["PASSWORD"], "n3w pass");
}

TEST_F(LoginViewTest, ReturnSubmitsOnlyFromThePasswordAndCodeFields)
{
    // `requests` counts only the calls that Return causes, not those needed to reach the step. A
    // null `focusAfter` means the focus is not checked.
    struct Case {
        Mode mode;
        const char* field;
        bool filledNewPassword;
        int requests;
        const char* focusAfter;
    };
    // Return in the email field only moves on to the password, and in the new password field it
    // sends nothing even when the form is complete. In the code field it submits only once the new
    // password is filled.
    const Case cases[] = {
        {Mode::Login, "emailField", false, 0, "passwordField"},
        {Mode::Login, "passwordField", false, 1, nullptr},
        {Mode::Forgot, "emailField", false, 0, nullptr},
        {Mode::ForgotConfirm, "newPasswordField", true, 0, nullptr},
        {Mode::ForgotConfirm, "codeField", false, 0, nullptr},
        {Mode::ForgotConfirm, "codeField", true, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.field);
        // Each case has its own account and panel, so request counts and a call left waiting
        // cannot carry over to the next.
        test::FakeAccount fresh;
        fresh.session.setUrlOpener(browser);
        AuthManager& freshAuth = fresh.window();
        LoginView panel(freshAuth, {}, browser);
        panel.show();
        QApplication::setActiveWindow(&panel);
        const auto find = [&](const char* name) { return panel.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        if (c.mode == Mode::Forgot || c.mode == Mode::ForgotConfirm)
            QTest::mouseClick(panel.findChild<QWidget*>(QStringLiteral("forgotPasswordLink")), Qt::LeftButton);
        find("emailField")->setText(QStringLiteral("a@example.com"));
        find("passwordField")->setText(QStringLiteral("pw"));
        if (c.mode == Mode::ForgotConfirm) {
            fresh.pool.enqueue("POST", "/", test::FakeHttpServer::json(200, "{}"));
            QTest::mouseClick(panel.findChild<QWidget*>(QStringLiteral("primaryButton")), Qt::LeftButton);
            ASSERT_TRUE(test::waitUntil([&] { return panel.mode() == Mode::ForgotConfirm && !freshAuth.isAuthenticating(); }));
            find("codeField")->setText(QStringLiteral("42"));
            if (c.filledNewPassword)
                find("newPasswordField")->setText(QStringLiteral("new"));
        }
        // Taken after the setup: for ForgotConfirm it is already 1, from the request for the code.
        const qsizetype before = fresh.pool.requests().size();
        // The held answer keeps the call unfinished, so isAuthenticating() is still true when it
        // is checked below.
        fresh.pool.enqueue("POST", "/", test::FakeHttpServer::hold());
        find(c.field)->setFocus();
        QTest::keyClick(find(c.field), Qt::Key_Return);
        // When no request is expected there is nothing to wait for; the unchanged count and the
        // idle manager together show that Return started no call.
        if (c.requests > 0) {
            ASSERT_TRUE(test::waitUntil([&] { return fresh.pool.requests().size() == before + c.requests; }));
        }
        EXPECT_EQ(fresh.pool.requests().size() - before, c.requests);
        EXPECT_EQ(freshAuth.isAuthenticating(), c.requests > 0);
        if (c.focusAfter) {
            EXPECT_EQ(QApplication::focusWidget(), find(c.focusAfter));
            EXPECT_EQ(panel.focusedField(), LoginView::Field::Password);
        }
        // Lets the waiting call finish before the panel and the account are destroyed at the end
        // of the pass.
        fresh.pool.releaseHeld();
    }
}

TEST_F(LoginViewTest, LinksClearTheErrorAndKeepEveryTypedText)
{
    email()->setText(QStringLiteral("a@example.com"));
    password()->setText(QStringLiteral("pw"));
    // Set straight on the manager, which shows that the panel follows the shared error without a
    // request of its own. The link must then clear it in the manager too, not just hide the label.
    auth.setAuthError(QStringLiteral("Incorrect email or password."));
    EXPECT_TRUE(shown("errorText"));
    click("accountSwitchLink");
    EXPECT_EQ(view.mode(), Mode::SignUp);
    EXPECT_EQ(auth.authError(), std::nullopt);
    EXPECT_FALSE(shown("errorText"));
    EXPECT_EQ(email()->text(), QStringLiteral("a@example.com"));
    EXPECT_EQ(password()->text(), QStringLiteral("pw"));
    EXPECT_EQ(part<TextLinkButton>("accountSwitchLink")->text(), QStringLiteral("Log in"));
    click("accountSwitchLink");
    EXPECT_EQ(view.mode(), Mode::Login);
    EXPECT_EQ(closes, 0);
}

TEST_F(LoginViewTest, OneEyeRevealsBothPasswordsAndOnlyTheCloseButtonCloses)
{
    click("passwordEye");
    EXPECT_EQ(password()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(newPassword()->echoMode(), QLineEdit::Normal);
    // Both eyes switch one shared state: the first click revealed the two fields, so clicking the
    // other eye hides them both again.
    click("newPasswordEye");
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(newPassword()->echoMode(), QLineEdit::Password);

    click("rememberPassword");
    EXPECT_FALSE(part<AccentCheckBox>("rememberPassword")->isChecked());
    EXPECT_EQ(closes, 0);
    click("closeButton");
    EXPECT_EQ(closes, 1);

    // Without a close callback the button is not created at all, and the panel keeps its width.
    LoginView withoutClose(auth, {}, browser);
    EXPECT_FALSE(withoutClose.findChild<QWidget*>(QStringLiteral("closeButton")));
    EXPECT_EQ(withoutClose.width(), 420);
}

TEST_F(LoginViewTest, ServiceSentencesShowAsPlainTextAndWrapInsideTheCard)
{
    const int shortHeight = view.heightForWidth(420);
    // The tags must appear as typed, not as bold text. The long unbroken word and the forty short
    // ones after it cannot fit on one line, so the panel has to grow in height while its width
    // stays 420.
    auth.setAuthError(QStringLiteral("<b>Bold</b> ") + QString(20, u'w') + QString(" word").repeated(40));
    QLabel* error = part<QLabel>("errorText");
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    EXPECT_TRUE(error->wordWrap());
    EXPECT_GT(view.heightForWidth(420), shortHeight + 40);
    EXPECT_EQ(view.width(), 420);
    // An error that is set but empty hides the label just as having no error does.
    auth.setAuthError(QString());
    EXPECT_FALSE(shown("errorText"));
}

TEST_F(LoginViewTest, LegalLinksOpenOnlyHttpsPagesInTheBrowser)
{
    QLabel* legal = part<QLabel>("legalText");
    EXPECT_TRUE(legal->text().contains(LoginView::privacyPolicyUrl().toString()));
    EXPECT_TRUE(legal->text().contains(LoginView::termsOfUseUrl().toString()));
    EXPECT_EQ(LoginView::privacyPolicyUrl().scheme(), QStringLiteral("https"));
    EXPECT_EQ(LoginView::privacyPolicyUrl().path(), QStringLiteral("/privacy"));
    EXPECT_EQ(LoginView::termsOfUseUrl().path(), QStringLiteral("/terms"));
    // Emitting the signal stands in for a click on the link. Of the three addresses only the https
    // one may reach the browser, so exactly one page is recorded.
    emit legal->linkActivated(LoginView::termsOfUseUrl().toString());
    emit legal->linkActivated(QStringLiteral("http://example.com/terms"));
    emit legal->linkActivated(QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(browser.opened, QList<QUrl>{LoginView::termsOfUseUrl()});
}

TEST_F(LoginViewTest, AWaitingBrowserSignInCanBeCancelledFromThePanel)
{
    // Nothing ever comes back from the recorded browser, so the sign-in stays pending until it is
    // cancelled.
    click("googleButton");
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_TRUE(auth.isAuthenticating());
    EXPECT_TRUE(shown("cancelBrowserSignIn"));
    EXPECT_FALSE(part("googleButton")->isEnabled());
    EXPECT_TRUE(primary()->isBusy());
    // With both fields filled, the button can be disabled only because a sign-in is running. It
    // then shows as busy, not dimmed.
    email()->setText(QStringLiteral("a@example.com"));
    password()->setText(QStringLiteral("pw"));
    EXPECT_FALSE(primary()->isEnabled());
    EXPECT_FALSE(primary()->isDimmed());

    click("cancelBrowserSignIn");
    // Cancelling takes effect at once, without a wait, and is not reported as an error. The typed
    // email and password are still there, so the primary button is enabled again straight away.
    EXPECT_FALSE(auth.isAuthenticating());
    EXPECT_FALSE(shown("cancelBrowserSignIn"));
    EXPECT_FALSE(shown("errorText"));
    EXPECT_TRUE(part("googleButton")->isEnabled());
    EXPECT_TRUE(primary()->isEnabled());
    EXPECT_FALSE(primary()->isBusy());
}

} // namespace
} // namespace korvel
