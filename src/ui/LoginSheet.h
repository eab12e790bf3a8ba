#pragma once

#include <QDialog>

namespace korvel {

class AuthManager;
class LoginView;

// The login panel as a window-modal sheet, built afresh each time it opens
// and deleted when it closes. Only the panel's close button (or Escape, or
// the window's own close button) closes it: a sign-in leaves it open.
class LoginSheet : public QDialog {
    Q_OBJECT
public:
    LoginSheet(AuthManager& auth, QWidget* parent);

    LoginView& loginView() const { return *m_loginView; }

private:
    LoginView* m_loginView;
};

} // namespace korvel
