/*
 * Opens the settings sheet on fake account objects, works its controls and checks what follows in
 * the stored preferences, in the opening window's AppState and in the requests a local HTTP server
 * receives. The sheet is built over the same preferences, AppState and AuthManager that the tests
 * read, so a change can be observed without asking the sheet. Billing tests queue a reply, then
 * cause a refresh, then wait for the plan, because replies arrive through the event loop.
 */
#include "FakeAccount.h"
#include "RecordingUrlOpener.h"
#include "WaitUntil.h"
#include "account/AISettings.h"
#include "editor/AppState.h"
#include "services/BillingService.h"
#include "ui/AccountSection.h"
#include "ui/SettingsView.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <gtest/gtest.h>
#include <memory>

namespace korvel {
namespace {

// One window's objects on a fake account ground, with a fake backend under
// "/dev" that the sheet reaches through the stored override.
class SettingsViewTest : public ::testing::Test {
protected:
    SettingsViewTest()
    {
        account.session.setUrlOpener(browser);
        // This has to be stored before open(), since the sheet reads it when shown. The path part
        // is kept in front of each request, which is why the tests expect
        // "/dev/api/billing/status".
        account.settings.preferences().setValue(QStringLiteral("ai_backend_url"),
                                                backend.url(QStringLiteral("/dev")).toString());
    }
    // The theme is shared by the whole process, so it goes back to light here even when a failed
    // assertion ends a test early.
    ~SettingsViewTest() override { Theme::shared().setAppearance(Appearance::Light); }

    // A second call replaces the sheet, so a reference from an earlier call must not be used
    // afterwards.
    SettingsView& open()
    {
        sheet = std::make_unique<SettingsView>(appState.aiSettings(), auth, &appState, account.settings.preferences());
        sheet->show();
        return *sheet;
    }
    // The three secrets must be in place before restore() looks for them. The expiry counts
    // seconds since 1970, and 4102444800 is the start of 2100.
    void signIn()
    {
        account.secrets.set(QStringLiteral("id-token"), QStringLiteral("cognito_id_token"));
        account.secrets.set(QStringLiteral("refresh"), QStringLiteral("cognito_refresh_token"));
        account.secrets.set(QStringLiteral("4102444800.0"), QStringLiteral("cognito_token_expiry"));
        auth.restore();
    }
    // Keys alone are listed: comparing two results shows an added or removed key, not a changed
    // value.
    QStringList writtenKeys() { return account.settings.settings()->allKeys(); }
    int statusRequests() { return int(backend.requestsTo("GET", "/dev/api/billing/status").size()); }

    // Members are destroyed in reverse order, so the sheet goes first, while the AppState,
    // AuthManager and preferences it was built on still exist.
    test::FakeAccount account;
    test::RecordingUrlOpener browser;
    test::FakeHttpServer backend;
    AppState appState{account.settings.preferences()};
    AuthManager& auth = account.window();
    std::unique_ptr<SettingsView> sheet;
};

TEST_F(SettingsViewTest, OpensOnGeneralWithTheDefaultsAndWritesNothing)
{
    // The override's key is already in this list, so an equal list later means that opening added
    // none.
    const QStringList before = writtenKeys();
    SettingsView& view = open();
    EXPECT_EQ(view.selectedSection(), "General");
    EXPECT_EQ(view.headerTitle().text(), "General");
    EXPECT_EQ(view.size(), QSize(580, 420));
    EXPECT_TRUE(view.autoSaveToggle().isChecked());
    EXPECT_TRUE(view.gridToggle().isChecked());
    EXPECT_FALSE(view.darkModeToggle().isChecked());
    EXPECT_EQ(view.strokeWidthSlider().value(), 2 * SettingsView::strokeWidthSteps);
    EXPECT_EQ(view.strokeWidthLabel().text(), "2px");
    EXPECT_EQ(writtenKeys(), before);
    // Showing the sheet applies the stored loopback override.
    EXPECT_EQ(appState.aiSettings().backendBaseURL(), backend.url(QStringLiteral("/dev")));

    // The chosen section lasts as long as its sheet. After reset() view dangles, hence the fresh
    // reference from open().
    view.setSelectedSection("Shortcuts");
    sheet.reset();
    EXPECT_EQ(open().selectedSection(), "General");
}

TEST_F(SettingsViewTest, EachChangeIsStoredAndReachesTheOpeningWindow)
{
    SettingsView& view = open();
    view.gridToggle().setChecked(false);
    EXPECT_FALSE(appState.gridEnabled());
    EXPECT_EQ(account.settings.preferences().boolValue("pref_grid_default"), false);

    view.darkModeToggle().setChecked(true);
    // The appearance is read from the application's palette, not from the toggle, so this proves
    // that the theme was really switched.
    EXPECT_EQ(Theme::appearanceOf(QApplication::palette()), Appearance::Dark);
    EXPECT_EQ(appState.canvasBackground(), "#1e1e1e");
    view.darkModeToggle().setChecked(false);
    EXPECT_EQ(Theme::appearanceOf(QApplication::palette()), Appearance::Light);
    EXPECT_EQ(appState.canvasBackground(), "#ffffff");

    // The slider counts thousandths of a pixel: 5600 is stored as 5.6. The label cuts the fraction
    // off, giving 5px where rounding would give 6px.
    view.strokeWidthSlider().setValue(5600);
    EXPECT_EQ(account.settings.preferences().doubleValue("pref_default_stroke_width"), 5.6);
    EXPECT_EQ(appState.strokeWidth(), 5.6);
    EXPECT_EQ(view.strokeWidthLabel().text(), "5px");

    // Auto-save is only stored.
    const QString background = appState.canvasBackground();
    view.autoSaveToggle().setChecked(false);
    EXPECT_EQ(account.settings.preferences().boolValue("pref_auto_save"), false);
    EXPECT_EQ(appState.canvasBackground(), background);
}

TEST_F(SettingsViewTest, SignedOutLogInClearsTheErrorAndSigningInClosesThePanelAndRefreshes)
{
    SettingsView& view = open();
    view.setSelectedSection("Account");
    AccountSection& section = view.accountSection();
    EXPECT_FALSE(section.showsSignedIn());
    // An error set while the section is open appears at once, and gives the click below something
    // to clear.
    auth.setAuthError(QStringLiteral("Incorrect email or password."));
    EXPECT_EQ(section.authError().text(), "Incorrect email or password.");
    section.logInButton().click();
    EXPECT_EQ(auth.authError(), std::nullopt);
    ASSERT_TRUE(section.loginSheet());
    EXPECT_TRUE(section.loginSheet()->isVisible());
    EXPECT_EQ(statusRequests(), 0);

    // The platform may report the application active as the sheets show;
    // each such report refreshes too, so only the sign-in's own is counted.
    QCoreApplication::processEvents();
    // Queued before signIn(), because signing in sends the request by itself.
    backend.enqueue("GET", "/dev/api/billing/status", test::FakeHttpServer::json(200, R"({"plan":"pro"})"));
    signIn();
    EXPECT_TRUE(section.showsSignedIn());
    // Closing may already have deleted the sheet, so both a null pointer and a hidden sheet count
    // as closed.
    EXPECT_TRUE(!section.loginSheet() || !section.loginSheet()->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return view.billing().plan() == BillingService::Plan::pro; }));
    // One more turn of the event loop gives a surplus request the chance to show up in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(statusRequests(), 1);
    EXPECT_EQ(section.planTitle().text(), "Korvel Pro");

    section.signOutButton().click();
    EXPECT_FALSE(section.showsSignedIn());
    EXPECT_EQ(view.billing().plan(), std::nullopt);
}

TEST_F(SettingsViewTest, TheForegroundRefreshesOnlyWhileTheSectionIsShown)
{
    // Signed in first, so that the hidden section is the reason for sending nothing, not a missing
    // account.
    signIn();
    SettingsView& view = open();
    QCoreApplication::processEvents();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(statusRequests(), 0);
    backend.enqueue("GET", "/dev/api/billing/status", test::FakeHttpServer::json(200, R"({"plan":"free"})"));
    view.setSelectedSection("Account");
    ASSERT_TRUE(test::waitUntil([&] { return view.billing().plan().has_value(); }));
    EXPECT_EQ(view.accountSection().planTitle().text(), "Korvel Free");

    // A different plan from the first reply, so the wait below can end only on the second one.
    backend.enqueue("GET", "/dev/api/billing/status", test::FakeHttpServer::json(200, R"({"plan":"pro"})"));
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(test::waitUntil([&] { return view.billing().plan() == BillingService::Plan::pro; }));

    view.setSelectedSection("About");
    QCoreApplication::processEvents();
    // Counted after the section is hidden and pending events have run, since the platform's own
    // activation reports may have added requests.
    const int before = statusRequests();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
    EXPECT_EQ(statusRequests(), before);
}

} // namespace
} // namespace korvel
