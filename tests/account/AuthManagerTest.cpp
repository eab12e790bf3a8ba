/*
 * Drives one window's AuthManager directly through its setters and handleCognitoError, without
 * queuing a server reply. One table-driven suite writes a property and counts its change signal;
 * the other hands over an error type and checks the sentence that results. The error for an
 * unconfirmed account has its own test, because it moves the e-mail and the confirmation step as
 * well. Tests and table rows build their own FakeAccount, so no state passes from one to the next.
 */
#include "FakeAccount.h"
#include "account/AuthManager.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace korvel {
namespace {

TEST(AuthManager, IsCreatedSignedOut)
{
    test::FakeAccount account;
    AuthManager& auth = account.window();
    EXPECT_FALSE(auth.isSignedIn());
    EXPECT_FALSE(auth.isAuthenticating());
    EXPECT_FALSE(auth.needsConfirmation());
    // The optionals are tested for absence, not emptiness, since an empty string would count as a
    // value.
    EXPECT_FALSE(auth.email().has_value());
    EXPECT_FALSE(auth.authError().has_value());
    EXPECT_FALSE(auth.idToken().has_value());
    EXPECT_FALSE(auth.accessToken().has_value());
    EXPECT_FALSE(auth.refreshToken().has_value());
    EXPECT_FALSE(auth.expiry().has_value());
}

// One row of the signal test. writeInitial has to write the value a new AuthManager already holds
// and writeOther a different one, or the expected counts no longer fit.
struct PropertyCase {
    const char* name;
    // A pointer to a signal without parameters, so the same field type serves every property in
    // the table.
    void (AuthManager::*changed)();
    std::function<void(AuthManager&)> writeInitial;
    std::function<void(AuthManager&)> writeOther;
};

class AuthManagerProperty : public ::testing::TestWithParam<PropertyCase> {
};

TEST_P(AuthManagerProperty, NotifiesOnlyWhenTheValueChanges)
{
    const PropertyCase& c = GetParam();
    test::FakeAccount account;
    AuthManager& auth = account.window();
    QSignalSpy spy(&auth, c.changed);
    // Writing the starting value again must stay silent. From here the counts run 0, 1 after the
    // change, 1 after the repeat, and 2 after the way back.
    c.writeInitial(auth);
    EXPECT_EQ(spy.count(), 0);
    c.writeOther(auth);
    EXPECT_EQ(spy.count(), 1);
    c.writeOther(auth);
    EXPECT_EQ(spy.count(), 1);
    // Returning to the starting value is a change as well, so a setter has to compare with the
    // current value and not with the default.
    c.writeInitial(auth);
    EXPECT_EQ(spy.count(), 2);
}

// The closing lambda turns the name field into the test's name, so names must be unique and made
// of letters, digits or underscores, as googletest demands.
INSTANTIATE_TEST_SUITE_P(Cases, AuthManagerProperty, ::testing::Values(
    PropertyCase{"isSignedIn", &AuthManager::isSignedInChanged,
                 [](AuthManager& a) { a.setSignedIn(false); },
                 [](AuthManager& a) { a.setSignedIn(true); }},
    PropertyCase{"isAuthenticating", &AuthManager::isAuthenticatingChanged,
                 [](AuthManager& a) { a.setAuthenticating(false); },
                 [](AuthManager& a) { a.setAuthenticating(true); }},
    PropertyCase{"needsConfirmation", &AuthManager::needsConfirmationChanged,
                 [](AuthManager& a) { a.setNeedsConfirmation(false); },
                 [](AuthManager& a) { a.setNeedsConfirmation(true); }},
    PropertyCase{"email", &AuthManager::emailChanged,
                 [](AuthManager& a) { a.setEmail(std::nullopt); },
                 [](AuthManager& a) { a.setEmail(QStringLiteral("ann@example.com")); }},
    // An empty sentence is a value of its own, distinct from none.
    PropertyCase{"authError", &AuthManager::authErrorChanged,
                 [](AuthManager& a) { a.setAuthError(std::nullopt); },
                 [](AuthManager& a) { a.setAuthError(QString()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One refusal and the sentence expected for it. Where serviceMessage is "x", the shown sentence is
// fixed by the type, and a leak of the service's words would fail the comparison. Where both texts
// are equal, the service's words are passed through.
struct ErrorCase {
    const char* type;
    const char* serviceMessage;
    QString shown;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.type;
}

class AuthManagerError : public ::testing::TestWithParam<ErrorCase> {
};

TEST_P(AuthManagerError, ShowsTheSentenceAndEndsTheFlow)
{
    const ErrorCase& c = GetParam();
    test::FakeAccount account;
    AuthManager& auth = account.window();
    auth.setEmail(QStringLiteral("earlier@example.com"));
    // Set first, so that the false expected afterwards proves the handler cleared it.
    auth.setAuthenticating(true);
    auth.handleCognitoError({QString::fromUtf8(c.type), QString::fromUtf8(c.serviceMessage)},
                            QStringLiteral("ann@example.com"));
    EXPECT_EQ(auth.authError(), c.shown);
    EXPECT_FALSE(auth.isAuthenticating());
    // Only an unconfirmed account touches the pending e-mail and step.
    EXPECT_EQ(auth.email(), QStringLiteral("earlier@example.com"));
    EXPECT_FALSE(auth.needsConfirmation());
}

INSTANTIATE_TEST_SUITE_P(Cases, AuthManagerError, ::testing::Values(
    ErrorCase{"NotAuthorizedException", "Incorrect username or password.", "Incorrect email or password."},
    ErrorCase{"UserNotFoundException", "User does not exist.", "No account found for that email."},
    ErrorCase{"UsernameExistsException", "x", "An account with that email already exists."},
    ErrorCase{"CodeMismatchException", "x", "That code is incorrect. Please try again."},
    ErrorCase{"ExpiredCodeException", "x", "That code has expired. Request a new one."},
    ErrorCase{"InvalidPasswordException", "x",
              "Password doesn't meet the requirements (min 8 chars, letters + numbers)."},
    ErrorCase{"LimitExceededException", "x", "Too many attempts. Please wait a moment and try again."},
    ErrorCase{"TooManyRequestsException", "x", "Too many attempts. Please wait a moment and try again."},
    ErrorCase{"InvalidParameterException", "Username should be an email.", "Username should be an email."},
    ErrorCase{"ConfigError", "Invalid Cognito region/endpoint.", "Invalid Cognito region/endpoint."},
    ErrorCase{"UnknownError", "Request failed.", "Request failed."},
    ErrorCase{"ChallengeRequired", "Additional verification is required.", "Additional verification is required."},
    // Matched exactly, case included.
    ErrorCase{"notauthorizedexception", "Service sentence.", "Service sentence."}));

TEST(AuthManager, UnconfirmedAccountAsksForTheCodeOfThatAddress)
{
    test::FakeAccount account;
    AuthManager& auth = account.window();
    auth.setAuthenticating(true);
    auth.handleCognitoError({QStringLiteral("UserNotConfirmedException"), QStringLiteral("User is not confirmed.")},
                            QStringLiteral("ann@example.com"));
    // No e-mail was set before, so this value can only come from the handler's second argument.
    EXPECT_EQ(auth.email(), QStringLiteral("ann@example.com"));
    EXPECT_TRUE(auth.needsConfirmation());
    EXPECT_FALSE(auth.isAuthenticating());
    EXPECT_EQ(auth.authError(), QStringLiteral("Please confirm your account \u2014 enter the code we emailed you."));
}

} // namespace
} // namespace korvel
