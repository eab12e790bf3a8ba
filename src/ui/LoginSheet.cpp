/*
 * Wraps a LoginView in a dialog that its close callback closes; closing also deletes the dialog,
 * so it must be created with new and not used afterwards.
 */
#include "ui/LoginSheet.h"

#include "account/AccountSession.h"
#include "account/AuthManager.h"
#include "ui/LoginView.h"

#include <QVBoxLayout>

namespace korvel {

LoginSheet::LoginSheet(AuthManager& auth, QWidget* parent)
    : QDialog(parent)
    , m_loginView(new LoginView(auth, [this] { close(); }, auth.session().urlOpener()))
{
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_loginView);
}

} // namespace korvel
