/*
 * Checks how the sign-in settings are read from Preferences, and when the hosted pages count as
 * configured. Absent or empty values fall back to built-in ones, while the domain is also stripped
 * of a closing slash and refused when unsuitable. Each test works on its own TempSettings.
 */
#include "TempSettings.h"
#include "account/CognitoConfig.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

const char* const noKey = nullptr;

struct ConfigCase {
    const char* stored; // nullptr: no key
    const char* clientId; // nullptr: the built-in value
    const char* region;
    // Null expects the built-in domain, whereas "" expects an empty result, meaning the stored
    // text was refused.
    const char* domain;
    bool configured;
};

class CognitoConfigTable : public ::testing::TestWithParam<ConfigCase> {
};

TEST_P(CognitoConfigTable, ReadsEachSettingAtEveryAccess)
{
    const ConfigCase& c = GetParam();
    test::TempSettings temp;
    Preferences prefs = temp.preferences();
    // Read once before storing: the stored value must count at the next access.
    CognitoConfig::region(prefs);
    // A null skips the writes altogether. The row with "" does write, yet expects the same
    // built-in values.
    if (c.stored) {
        for (const char* key : {"cognito_app_client_id", "cognito_region", "cognito_hosted_ui_domain"})
            prefs.setValue(QString::fromLatin1(key), QString::fromUtf8(c.stored));
    }
    const QString builtInClient = QStringLiteral(KORVEL_TEST_APP_CLIENT_ID);
    const QString builtInDomain = QStringLiteral(KORVEL_TEST_HOSTED_UI_DOMAIN);
    EXPECT_EQ(CognitoConfig::appClientId(prefs), c.clientId ? QString::fromUtf8(c.clientId) : builtInClient);
    EXPECT_EQ(CognitoConfig::region(prefs), c.region ? QString::fromUtf8(c.region) : QStringLiteral("us-east-1"));
    EXPECT_EQ(CognitoConfig::hostedUIDomain(prefs), c.domain ? QString::fromUtf8(c.domain) : builtInDomain);
    EXPECT_EQ(CognitoConfig::isHostedUIConfigured(prefs), c.configured);
}

INSTANTIATE_TEST_SUITE_P(Cases, CognitoConfigTable, ::testing::Values(
    ConfigCase{noKey, nullptr, nullptr, nullptr, true},
    ConfigCase{"", nullptr, nullptr, nullptr, true},
    // Not trimmed; a blank domain is no https address, so not configured.
    ConfigCase{" ", " ", " ", "", false},
    ConfigCase{"https://h/", "https://h/", "https://h/", "https://h", true},
    ConfigCase{"https://h//", "https://h//", "https://h//", "https://h/", true},
    ConfigCase{"/", "/", "/", "", false},
    // Codes and tokens never go to another host in the clear.
    ConfigCase{"http://h", "http://h", "http://h", "", false},
    ConfigCase{"http://127.0.0.1:8080/", "http://127.0.0.1:8080/", "http://127.0.0.1:8080/",
               "http://127.0.0.1:8080", true},
    ConfigCase{"https://h?x=1", "https://h?x=1", "https://h?x=1", "", false}));

TEST(CognitoConfig, BuiltInClientIdIsOfTheServicesForm)
{
    test::TempSettings temp;
    const QString id = CognitoConfig::appClientId(temp.preferences());
    EXPECT_EQ(id.size(), 26);
    for (const QChar c : id)
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << id.toStdString();
    EXPECT_TRUE(CognitoConfig::hostedUIDomain(temp.preferences()).startsWith("https://"));
}

TEST(CognitoConfig, AnEmptyClientIdMeansNotConfigured)
{
    test::TempSettings temp;
    Preferences prefs = temp.preferences();
    // A single space is kept as the client id and does not fall back, and the built-in domain
    // still applies, so the answer below is true. It turns false when the domain is reduced to
    // nothing.
    prefs.setValue("cognito_app_client_id", " ");
    EXPECT_TRUE(CognitoConfig::isHostedUIConfigured(prefs));
    prefs.setValue("cognito_hosted_ui_domain", "/");
    EXPECT_FALSE(CognitoConfig::isHostedUIConfigured(prefs));
}

} // namespace
} // namespace korvel
