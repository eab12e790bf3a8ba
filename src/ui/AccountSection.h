#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QDialog;
class QLabel;
class QStackedWidget;

namespace korvel {

class AISettings;
class AccentButton;
class AuthManager;
class BillingService;

// The settings sheet's Account section. Signed in: the e-mail, the plan card
// with its checkout or portal button, and "Sign Out". Signed out: why to
// sign in, "Log in" (the login panel in a sheet) and the last account error.
//
// While the section is shown it keeps the plan current: one refresh on each
// showing, one on each change of the signed-in flag and one each time the
// application comes back to the foreground. Leaving the section drops the
// refreshes still running.
class AccountSection : public QWidget {
    Q_OBJECT
public:
    AccountSection(AISettings& aiSettings, AuthManager& auth, BillingService& billing, QWidget* parent = nullptr);

    bool showsSignedIn() const;
    QLabel& planTitle() const { return *m_planTitle; }
    QLabel& billingError() const { return *m_billingError; }
    QLabel& authError() const { return *m_authError; }
    QAbstractButton& upgradeButton() const;
    QAbstractButton& manageButton() const;
    QAbstractButton& signOutButton() const { return *m_signOut; }
    QAbstractButton& logInButton() const { return *m_logIn; }
    // The login panel's sheet while it is open.
    QDialog* loginSheet() const { return m_loginSheet; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeSignedIn();
    QWidget* makeSignedOut();
    void refresh();
    void openLogin();
    void closeLogin();
    void showAccount();
    void showPlan();

    AISettings& m_aiSettings;
    AuthManager& m_auth;
    BillingService& m_billing;
    // Lives while the section is shown: the refreshes and the watching of the
    // account and the application are bound to it.
    QObject* m_shownScope = nullptr;
    QPointer<QDialog> m_loginSheet;

    QStackedWidget* m_pages = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_planTitle = nullptr;
    QLabel* m_planNote = nullptr;
    QLabel* m_planHint = nullptr;
    AccentButton* m_upgrade = nullptr;
    AccentButton* m_manage = nullptr;
    QLabel* m_billingError = nullptr;
    QAbstractButton* m_signOut = nullptr;
    QAbstractButton* m_logIn = nullptr;
    QLabel* m_authError = nullptr;
};

} // namespace korvel
