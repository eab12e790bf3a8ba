/*
 * Keeps the backend base URL in force and the last reported usage, and joins request paths onto a
 * base. Loading sends either the stored override or the built-in URL through the same setter, so
 * listeners hear of a load only when it changes the URL.
 */
#include "account/AISettings.h"

#include "platform/NetworkBase.h"

namespace korvel {

namespace {

const QString overrideKey = QStringLiteral("ai_backend_url");

} // namespace

AISettings::AISettings(Preferences preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_backendBaseURL(defaultBaseURL())
{
}

const QUrl& AISettings::defaultBaseURL()
{
    static const QUrl url(QStringLiteral(KORVEL_BACKEND_URL), QUrl::StrictMode);
    return url;
}

QUrl AISettings::requestURL(const QUrl& base, const QString& relativePath)
{
    QString path = base.path(QUrl::FullyEncoded);
    // Base path "/v1/" with "api/a?b" gives "/v1/api/a%3Fb"; an empty base path gives
    // "/api/a%3Fb".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(relativePath, "/"));
    QUrl url = base;
    // The path is already percent-encoded here; DecodedMode would encode each "%" again, as "%25".
    url.setPath(path, QUrl::StrictMode);
    return url;
}

void AISettings::setBackendBaseURL(const QUrl& url)
{
    if (url == m_backendBaseURL)
        return;
    m_backendBaseURL = url;
    emit backendBaseURLChanged();
}

void AISettings::setLastUsage(const std::optional<AIUsage>& usage)
{
    m_lastUsage = usage;
    emit lastUsageChanged();
}

void AISettings::load()
{
    const std::optional<QString> text = m_preferences.stringValue(overrideKey);
    if (text && !text->isEmpty()) {
        const QUrl url(*text, QUrl::StrictMode);
        if (isAllowedNetworkBase(url)) {
            setBackendBaseURL(url);
            return;
        }
    }
    setBackendBaseURL(defaultBaseURL());
}

} // namespace korvel
