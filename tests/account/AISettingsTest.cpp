/*
 * Checks how the backend address is chosen, announced and joined with a request path, and how
 * usage is recorded. A stored override takes effect only through load(), so the cases write to
 * temporary preferences first and load afterwards. Two tables drive the parameterised cases, one
 * for which stored addresses are accepted and one for how addresses are joined.
 */
#include "TempSettings.h"
#include "account/AISettings.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <ostream>

namespace korvel {
namespace {

class AISettingsTest : public ::testing::Test {
protected:
    // Must stay above settings: members are built in the order of declaration, and settings takes
    // its preferences from temp.
    test::TempSettings temp;
    AISettings settings{temp.preferences()};
};

TEST_F(AISettingsTest, StartsOnTheBuiltInBaseWithoutUsageAndIgnoresTheOverrideUntilLoaded)
{
    temp.preferences().setValue("ai_backend_url", "https://staging.example.com");
    // A second object, created after the override is stored, since the fixture's own was built
    // before it and would prove nothing about the constructor.
    AISettings fresh(temp.preferences());
    EXPECT_EQ(fresh.backendBaseURL(), AISettings::defaultBaseURL());
    EXPECT_FALSE(fresh.lastUsage().has_value());
}

TEST(AISettingsDefault, IsAnAbsoluteBaseWithoutPath)
{
    const QUrl& url = AISettings::defaultBaseURL();
    EXPECT_TRUE(url.isValid());
    EXPECT_FALSE(url.host().isEmpty());
    EXPECT_TRUE(url.path().isEmpty()) << url.toString().toStdString();
    EXPECT_TRUE(url.scheme() == "https" || url.scheme() == "http") << url.toString().toStdString();
}

struct OverrideCase {
    const char* stored; // nullptr: no key at all
    const char* expected; // nullptr: the built-in base
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter of a
// failing case. The null check matters, since streaming a null char pointer is undefined.
void PrintTo(const OverrideCase& c, std::ostream* os)
{
    *os << '"' << (c.stored ? c.stored : "(no key)") << '"';
}

class AISettingsOverride : public ::testing::TestWithParam<OverrideCase> {
};

TEST_P(AISettingsOverride, LoadAcceptsOnlyNetworkBases)
{
    test::TempSettings temp;
    Preferences prefs = temp.preferences();
    // A null case leaves the key absent, which is distinct from storing an empty text.
    if (GetParam().stored)
        prefs.setValue("ai_backend_url", QString::fromUtf8(GetParam().stored));
    AISettings settings(prefs);
    settings.load();
    const QUrl expected = GetParam().expected ? QUrl(QString::fromUtf8(GetParam().expected))
                                              : AISettings::defaultBaseURL();
    EXPECT_EQ(settings.backendBaseURL(), expected) << settings.backendBaseURL().toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, AISettingsOverride, ::testing::Values(
    OverrideCase{nullptr, nullptr},
    OverrideCase{"", nullptr},
    OverrideCase{"https://staging.example.com", "https://staging.example.com"},
    // Kept as written: the join adds the one separating slash.
    OverrideCase{"https://staging.example.com/v2/", "https://staging.example.com/v2/"},
    OverrideCase{"http://localhost:8787/dev", "http://localhost:8787/dev"},
    OverrideCase{"http://127.0.0.1:8787", "http://127.0.0.1:8787"},
    OverrideCase{"http://[::1]:8787", "http://[::1]:8787"},
    OverrideCase{"http://staging.example.com", nullptr},
    OverrideCase{"http://localhost.example.com", nullptr},
    OverrideCase{"http://127.0.0.1.example.com", nullptr},
    OverrideCase{"ftp://staging.example.com", nullptr},
    OverrideCase{"staging.example.com", nullptr},
    OverrideCase{"/api", nullptr},
    OverrideCase{"https:///nohost", nullptr},
    OverrideCase{"not a url", nullptr},
    // Not trimmed: the space makes it unparseable.
    OverrideCase{" https://staging.example.com", nullptr}));

// The first load has to take effect, hence the ASSERT; otherwise the final check could pass
// without any fallback having happened.
TEST_F(AISettingsTest, ReloadingARemovedOverrideFallsBackToTheBuiltInBase)
{
    temp.preferences().setValue("ai_backend_url", "https://staging.example.com");
    settings.load();
    ASSERT_EQ(settings.backendBaseURL(), QUrl("https://staging.example.com"));
    temp.preferences().remove("ai_backend_url");
    settings.load();
    EXPECT_EQ(settings.backendBaseURL(), AISettings::defaultBaseURL());
}

// The count is 0 after a load without an override, 1 after two loads of the same override, still 1
// after setting the equal address, and 2 after returning to the built-in base.
TEST_F(AISettingsTest, BaseURLNotifiesOnlyWhenItChanges)
{
    QSignalSpy spy(&settings, &AISettings::backendBaseURLChanged);
    settings.load();
    EXPECT_EQ(spy.count(), 0);

    temp.preferences().setValue("ai_backend_url", "https://staging.example.com");
    settings.load();
    settings.load();
    EXPECT_EQ(spy.count(), 1);

    settings.setBackendBaseURL(QUrl("https://staging.example.com"));
    EXPECT_EQ(spy.count(), 1);
    settings.setBackendBaseURL(AISettings::defaultBaseURL());
    EXPECT_EQ(spy.count(), 2);
}

// Unlike the base address, usage is announced even when the value is equal, so two identical
// writes give a count of 2.
TEST_F(AISettingsTest, EveryUsageWriteNotifies)
{
    QSignalSpy spy(&settings, &AISettings::lastUsageChanged);
    settings.setLastUsage(AIUsage{4, 10});
    settings.setLastUsage(AIUsage{4, 10});
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(settings.lastUsage(), (AIUsage{4, 10}));
}

struct JoinCase {
    const char* base;
    const char* path;
    const char* expected;
};

void PrintTo(const JoinCase& c, std::ostream* os)
{
    *os << c.base << " + " << c.path;
}

class AISettingsRequestURL : public ::testing::TestWithParam<JoinCase> {
};

TEST_P(AISettingsRequestURL, AppendsThePathAfterTheBasePath)
{
    const JoinCase& c = GetParam();
    const QUrl url = AISettings::requestURL(QUrl(c.base), QString::fromUtf8(c.path));
    // Compared fully encoded, so that an escape which was decoded or encoded twice would show.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), c.expected);
}

// Trailing slashes of the base collapse to one separator, as a/b// shows, and %20 stays as it is
// rather than becoming %2520. In the path, ? and # are escaped while / still separates segments.
INSTANTIATE_TEST_SUITE_P(Cases, AISettingsRequestURL, ::testing::Values(
    JoinCase{"https://api.example.com", "api/billing/status", "https://api.example.com/api/billing/status"},
    JoinCase{"https://api.example.com/", "api/share", "https://api.example.com/api/share"},
    JoinCase{"http://127.0.0.1:8787/dev", "api/billing/status", "http://127.0.0.1:8787/dev/api/billing/status"},
    JoinCase{"http://127.0.0.1:8787/dev/", "api/billing/status", "http://127.0.0.1:8787/dev/api/billing/status"},
    JoinCase{"https://api.example.com/a/b//", "api/updates", "https://api.example.com/a/b/api/updates"},
    JoinCase{"https://api.example.com/v%202", "api/updates", "https://api.example.com/v%202/api/updates"},
    // An id from outside cannot start a query or fragment of its own.
    JoinCase{"https://api.example.com", "api/share/a?b=c#d/raw", "https://api.example.com/api/share/a%3Fb%3Dc%23d/raw"}));

} // namespace
} // namespace korvel
