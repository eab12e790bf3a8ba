#pragma once

#include "platform/Preferences.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QSlider;
class QStackedWidget;

namespace korvel {

class AISettings;
class AccountSection;
class AppState;
class AuthManager;
class BillingService;
class SidebarRow;

// The settings sheet of a window: General, Account, Preferences, Shortcuts
// and About. Built anew for each opening, so it always starts on "General"
// with a fresh billing object. Preferences are written only when the user
// changes a control; grid, canvas background and stroke width changes reach
// `appState` (the opening window) at once, when there is one.
class SettingsView : public QDialog {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 580;
    static constexpr int fixedHeight = 420;
    // The stroke-width slider's steps per pixel: fine enough to keep what
    // the user picks, such as 5.6.
    static constexpr int strokeWidthSteps = 1000;

    SettingsView(AISettings& aiSettings, AuthManager& auth, AppState* appState, Preferences preferences,
                 QWidget* parent = nullptr);
    ~SettingsView() override;

    // The section titles, in navigation order.
    static const QStringList& sectionTitles();
    // A shortcut row's key text as this platform names the keys.
    static QString nativeKeys(const QString& portable);

    const QString& selectedSection() const { return m_selectedSection; }
    void setSelectedSection(const QString& title);

    BillingService& billing() const { return *m_billing; }
    AccountSection& accountSection() const { return *m_account; }
    QCheckBox& autoSaveToggle() const { return *m_autoSave; }
    QCheckBox& gridToggle() const { return *m_grid; }
    QCheckBox& darkModeToggle() const { return *m_darkMode; }
    QSlider& strokeWidthSlider() const { return *m_strokeSlider; }
    QLabel& strokeWidthLabel() const { return *m_strokeLabel; }
    QLabel& headerTitle() const { return *m_header; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeGeneral();
    QWidget* makePreferences();
    QWidget* makeShortcuts();
    QWidget* makeAbout();
    void showStrokeWidth(double width);

    AISettings& m_aiSettings;
    AuthManager& m_auth;
    AppState* m_appState;
    Preferences m_preferences;
    BillingService* m_billing;
    QString m_selectedSection;
    QList<SidebarRow*> m_navRows;
    QLabel* m_header = nullptr;
    QStackedWidget* m_sections = nullptr;
    AccountSection* m_account = nullptr;
    QCheckBox* m_autoSave = nullptr;
    QCheckBox* m_grid = nullptr;
    QCheckBox* m_darkMode = nullptr;
    QSlider* m_strokeSlider = nullptr;
    QLabel* m_strokeLabel = nullptr;
};

} // namespace korvel
