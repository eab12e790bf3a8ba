/*
 * Gives its users one borrowed network manager, secret store and clock, and signs out by removing
 * the stored tokens before announcing it.
 */
#include "account/AccountSession.h"

#include "account/MemorySecretStore.h"
#include "account/TokenKeys.h"
#include "platform/Clock.h"

#include <QNetworkAccessManager>

namespace korvel {

struct AccountSession::Owned {
    QNetworkAccessManager network;
    MemorySecretStore secrets;
};

AccountSession::AccountSession(QNetworkAccessManager& network, SecretStore& secrets, const Clock& clock,
                               QObject* parent)
    : QObject(parent)
    , m_network(&network)
    , m_secrets(&secrets)
    , m_clock(&clock)
{
}

AccountSession::~AccountSession() = default;

std::unique_ptr<AccountSession> AccountSession::detached()
{
    auto owned = std::make_unique<Owned>();
    auto session = std::make_unique<AccountSession>(owned->network, owned->secrets, Clock::system());
    // Moving the unique_ptr leaves the Owned object where it is, so the session's pointers into it
    // stay valid.
    session->m_owned = std::move(owned);
    return session;
}

void AccountSession::signOut()
{
    for (const QString& key : TokenKeys::all())
        m_secrets->remove(key);
    // Raised before the signal, so that its listeners already read the new count.
    ++m_signOutCount;
    emit signedOut();
}

} // namespace korvel
