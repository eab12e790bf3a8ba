/*
 * Shows the account and plan state of the settings window and offers login, logout and billing
 * actions. The widgets hold no state of their own: showAccount and showPlan copy it afresh from
 * AuthManager and BillingService whenever those signal a change. Button clicks go the other way,
 * into the services, whose signals then bring the result back. While the section is visible,
 * m_shownScope also ties plan refreshes to sign-in changes and to the application becoming active.
 */
#include "ui/AccountSection.h"

#include "account/AISettings.h"
#include "account/AuthManager.h"
#include "services/BillingService.h"
#include "ui/AccentButton.h"
#include "ui/Color.h"
#include "ui/LoginSheet.h"
#include "ui/Theme.h"
#include "ui/ThemedLabel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

QLabel* makeText(const QString& text, int pixelSize, const Color& color, QFont::Weight weight = QFont::Normal)
{
    QLabel* label = themedLabel(text, pixelSize, color, weight);
    label->setWordWrap(true);
    return label;
}

const Color& systemRed()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Color red(QColor(0xFF, 0x3B, 0x30));
    return red;
}

} // namespace

AccountSection::AccountSection(AISettings& aiSettings, AuthManager& auth, BillingService& billing, QWidget* parent)
    : QWidget(parent)
    , m_aiSettings(aiSettings)
    , m_auth(auth)
    , m_billing(billing)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    // The order matters: showAccount and showsSignedIn rely on index 0 being the signed-in page
    // and index 1 the signed-out one.
    m_pages->addWidget(makeSignedIn());
    m_pages->addWidget(makeSignedOut());
    layout->addWidget(m_pages);
    layout->addStretch(1);

    connect(&m_auth, &AuthManager::isSignedInChanged, this, &AccountSection::showAccount);
    connect(&m_auth, &AuthManager::emailChanged, this, &AccountSection::showAccount);
    connect(&m_auth, &AuthManager::authErrorChanged, this, &AccountSection::showAccount);
    connect(&m_billing, &BillingService::planChanged, this, &AccountSection::showPlan);
    connect(&m_billing, &BillingService::isWorkingChanged, this, &AccountSection::showPlan);
    connect(&m_billing, &BillingService::errorMessageChanged, this, &AccountSection::showPlan);
    // Fills the labels for the first time, as the signals report later changes only. Both pages
    // have to exist by now, because the two methods write to their labels.
    showAccount();
    showPlan();
}

QWidget* AccountSection::makeSignedIn()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    auto* identity = new QVBoxLayout;
    identity->setSpacing(8);
    identity->addWidget(makeText(QStringLiteral("✓ ") + tr("Signed in"), 14, Color::themeTextPrimary(), QFont::Medium));
    m_email = makeText({}, 13, Color::themeTextSecondary());
    identity->addWidget(m_email);
    layout->addLayout(identity);

    auto* card = new QVBoxLayout;
    card->setSpacing(8);
    card->setContentsMargins(0, 4, 0, 4);
    m_planTitle = makeText({}, 13, Color::themeTextPrimary(), QFont::DemiBold);
    m_planNote = makeText({}, 12, Color::themeTextSecondary());
    m_upgrade = new AccentButton;
    m_upgrade->setText(tr("Upgrade to Pro ($6/month)"));
    m_manage = new AccentButton;
    m_manage->setText(tr("Manage subscription"));
    m_planHint = makeText({}, 10, Color::themeTextMuted());
    m_billingError = makeText({}, 11, systemRed());
    // Texts take the full width to wrap in; buttons keep their own size.
    card->addWidget(m_planTitle);
    card->addWidget(m_planNote);
    card->addWidget(m_upgrade, 0, Qt::AlignLeft);
    card->addWidget(m_manage, 0, Qt::AlignLeft);
    card->addWidget(m_planHint);
    card->addWidget(m_billingError);
    layout->addLayout(card);
    // The backend address is read at the click, so a setting changed since the page was built is
    // respected. The same holds for the subscription button below.
    connect(m_upgrade, &QAbstractButton::clicked, this,
            [this] { m_billing.openCheckout(m_aiSettings.backendBaseURL(), m_auth); });
    connect(m_manage, &QAbstractButton::clicked, this,
            [this] { m_billing.openPortal(m_aiSettings.backendBaseURL(), m_auth); });

    m_signOut = new QPushButton(tr("Sign Out"));
    m_signOut->setFont(Theme::font(12, QFont::DemiBold));
    layout->addWidget(m_signOut, 0, Qt::AlignLeft);
    connect(m_signOut, &QAbstractButton::clicked, this, [this] { m_auth.signOut(); });
    return page;
}

QWidget* AccountSection::makeSignedOut()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    auto* intro = new QVBoxLayout;
    intro->setSpacing(8);
    intro->addWidget(makeText(tr("Log in to use AI features"), 14, Color::themeTextPrimary(), QFont::Medium));
    intro->addWidget(makeText(tr("AI diagram generation requires you to be signed in."), 12,
                              Color::themeTextSecondary()));
    layout->addLayout(intro);
    auto* logIn = new AccentButton;
    logIn->setText(tr("Log in"));
    m_logIn = logIn;
    layout->addWidget(m_logIn, 0, Qt::AlignLeft);
    connect(m_logIn, &QAbstractButton::clicked, this, &AccountSection::openLogin);
    m_authError = makeText({}, 12, systemRed());
    layout->addWidget(m_authError);
    return page;
}

bool AccountSection::showsSignedIn() const
{
    return m_pages->currentIndex() == 0;
}

QAbstractButton& AccountSection::upgradeButton() const
{
    return *m_upgrade;
}

QAbstractButton& AccountSection::manageButton() const
{
    return *m_manage;
}

// Updates both pages whichever is visible, so neither shows old text after a switch. A missing or
// empty email hides its label, while the error label depends on whether an error is present.
void AccountSection::showAccount()
{
    m_pages->setCurrentIndex(m_auth.isSignedIn() ? 0 : 1);
    const QString email = m_auth.email().value_or(QString());
    m_email->setText(email);
    m_email->setVisible(!email.isEmpty());
    m_authError->setText(m_auth.authError().value_or(QString()));
    m_authError->setVisible(m_auth.authError().has_value());
}

// Shows either the upgrade or the manage button, with matching texts, and the billing error if
// there is one.
void AccountSection::showPlan()
{
    const bool pro = m_billing.plan() == BillingService::Plan::pro;
    m_planTitle->setText(pro ? tr("Korvel Pro") : tr("Korvel Free"));
    m_planNote->setText(pro ? tr("Thanks for supporting Korvel. You have the higher AI generation limit.")
                            : tr("Get a much higher daily AI diagram limit with Pro."));
    m_planHint->setText(pro ? tr("Opens the billing portal in your browser.")
                            : tr("Opens checkout in your browser. Your plan activates automatically after payment."));
    m_upgrade->setVisible(!pro);
    m_manage->setVisible(pro);
    // The hidden button gets the working state too, so a plan change during a request brings up a
    // button that is already disabled and spinning.
    for (AccentButton* button : {m_upgrade, m_manage}) {
        button->setEnabled(!m_billing.isWorking());
        button->setBusy(m_billing.isWorking());
    }
    m_billingError->setText(m_billing.errorMessage().value_or(QString()));
    m_billingError->setVisible(m_billing.errorMessage().has_value());
}

// m_shownScope limits the request to the time the section is shown. The calls in this class come
// after showEvent has created it.
void AccountSection::refresh()
{
    m_billing.refreshPlan(m_aiSettings.backendBaseURL(), m_auth, m_shownScope);
}

void AccountSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A further show event without a hide in between must not connect the handlers a second time,
    // or each change would start two refreshes.
    if (m_shownScope)
        return;
    // A child of the section, so it also goes away when the section is destroyed while still
    // shown.
    m_shownScope = new QObject(this);
    // Runs for sign-in and sign-out alike: a sign-in also closes the login sheet, and both ask for
    // the plan again.
    connect(&m_auth, &AuthManager::isSignedInChanged, m_shownScope, [this] {
        if (m_auth.isSignedIn())
            closeLogin();
        refresh();
    });
    // Checkout and the billing portal open in the browser, so the user's return to the application
    // is a moment when the plan may have changed.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, m_shownScope, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refresh();
    });
    refresh();
}

void AccountSection::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Drops the running refreshes and stops the watching.
    delete m_shownScope;
    // The null pointer lets the next showEvent set up the watching again and stops it from using
    // the deleted object.
    m_shownScope = nullptr;
}

void AccountSection::openLogin()
{
    // Clears the message of an earlier attempt, even when the sheet is already open. If an error
    // was set, the signed-out page loses it through authErrorChanged.
    m_auth.setAuthError(std::nullopt);
    if (m_loginSheet)
        return;
    m_loginSheet = new LoginSheet(m_auth, this);
    m_loginSheet->open();
}

void AccountSection::closeLogin()
{
    // Also called for sign-ins that did not start from this section, when there may be no sheet to
    // close.
    if (m_loginSheet)
        m_loginSheet->close();
}

} // namespace korvel
