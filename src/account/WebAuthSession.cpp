/*
 * Runs one browser sign-in around the flag m_pending: start() sets it, and a callback, a cancel,
 * the time-out or a failed opening clears it through finish(). Connect to finished() before
 * start(), because a failed opening emits it inside that call.
 */
#include "account/WebAuthSession.h"

#include "account/HostedUi.h"
#include "platform/UrlOpener.h"

namespace korvel {

WebAuthSession::WebAuthSession(QString state, int timeoutMs, QObject* parent)
    : QObject(parent)
    , m_state(std::move(state))
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(timeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, &WebAuthSession::cancel);
}

void WebAuthSession::start(const QUrl& authorizeUrl, UrlOpener& opener)
{
    // Set before the browser opens, so that a link handled while openUrl() still runs finds the
    // session waiting.
    m_pending = true;
    if (!opener.openUrl(authorizeUrl)) {
        finish({Outcome::Failed, {}, QStringLiteral("Couldn't open the browser for Google sign-in.")});
        return;
    }
    m_timeout.start();
}

bool WebAuthSession::handleCallback(const QUrl& link)
{
    // An empty state of our own would equal the one in "state=", so a session without a state
    // accepts no link.
    if (!m_pending || m_state.isEmpty() || HostedUi::queryValue(link, QStringLiteral("state")) != m_state)
        return false;
    const std::optional<QString> code = HostedUi::queryValue(link, QStringLiteral("code"));
    if (code)
        finish({Outcome::Code, *code, {}});
    else
        finish({Outcome::NoCode, {}, {}});
    return true;
}

void WebAuthSession::cancel()
{
    if (m_pending)
        finish({Outcome::Canceled, {}, {}});
}

void WebAuthSession::finish(const Result& result)
{
    // Cleared before the signal, so that a slot calling cancel() finds the session over and
    // finished() is not emitted twice.
    m_pending = false;
    m_timeout.stop();
    emit finished(result);
}

} // namespace korvel
