#pragma once

#include "platform/UrlOpener.h"

#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace korvel {

class Clock;
class SecretStore;

// What every window's account shares with the rest of the process. The
// application owns one and hands it to each window: the one network access
// manager (every client of the window sends through it), the secret store
// that holds the token set, the clock, and the process-wide sign-out, so that
// a sign-out in one window signs out every window.
class AccountSession : public QObject {
    Q_OBJECT
public:
    AccountSession(QNetworkAccessManager& network, SecretStore& secrets, const Clock& clock,
                   QObject* parent = nullptr);
    ~AccountSession() override;

    // A session of its own for a window made without the application (the
    // drawing tests): private network access and memory-only secrets, so it
    // never reaches the keychain.
    static std::unique_ptr<AccountSession> detached();

    QNetworkAccessManager& network() const { return *m_network; }
    SecretStore& secrets() const { return *m_secrets; }
    const Clock& clock() const { return *m_clock; }

    // Where user-pool requests go instead of the regional endpoint: a test's
    // loopback server. None in the application.
    const std::optional<QUrl>& userPoolEndpoint() const { return m_userPoolEndpoint; }
    void setUserPoolEndpoint(const std::optional<QUrl>& endpoint) { m_userPoolEndpoint = endpoint; }
    // The idle time-out of every user-pool transfer.
    int transferTimeoutMs() const { return m_transferTimeoutMs; }
    void setTransferTimeoutMs(int ms) { m_transferTimeoutMs = ms; }

    // Where browser sign-ins open their pages: the desktop's handler, or a
    // test's recorder.
    UrlOpener& urlOpener() const { return *m_urlOpener; }
    void setUrlOpener(UrlOpener& opener) { m_urlOpener = &opener; }
    // How long a browser sign-in waits for its callback: a browser never
    // reports that the user gave up.
    int browserSignInTimeoutMs() const { return m_browserSignInTimeoutMs; }
    void setBrowserSignInTimeoutMs(int ms) { m_browserSignInTimeoutMs = ms; }

    // Counts the sign-outs of this run: a refresh that began under an older
    // count must store nothing.
    quint64 signOutCount() const { return m_signOutCount; }
    // Removes the stored token set and tells every window's account.
    void signOut();

signals:
    void signedOut();

private:
    struct Owned;
    std::unique_ptr<Owned> m_owned;
    QNetworkAccessManager* m_network;
    SecretStore* m_secrets;
    const Clock* m_clock;
    std::optional<QUrl> m_userPoolEndpoint;
    int m_transferTimeoutMs = 60 * 1000;
    UrlOpener* m_urlOpener = &UrlOpener::standard();
    int m_browserSignInTimeoutMs = 10 * 60 * 1000;
    quint64 m_signOutCount = 0;
};

} // namespace korvel
