/*
 * Fetches the product news and publishes the result through change signals. refresh() marks the
 * state as loading and sends the request, finish() turns the reply into a complete next state, and
 * both hand that state to apply(), which writes the fields. The seen mark lives in the
 * preferences, apart from this state, and is compared with the latest id on demand.
 */
#include "services/UpdatesService.h"

#include "account/AISettings.h"
#include "platform/HttpCall.h"
#include "services/UpdatesResponse.h"

#include <QNetworkRequest>

namespace korvel {

namespace {

const QString lastSeenKey = QStringLiteral("updates_last_seen_id");

} // namespace

UpdatesService::UpdatesService(QNetworkAccessManager& network, Preferences preferences, QUrl baseURL,
                               QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_preferences(preferences)
    , m_baseURL(std::move(baseURL))
{
}

bool UpdatesService::hasUnseen() const
{
    if (!m_latestId)
        return false;
    const std::optional<QString> seen = m_preferences.stringValue(lastSeenKey);
    // With no stored id, any latest id counts as unseen. The test is for difference, not order, so
    // a server that goes back to an older id also shows as unseen.
    return !seen || *seen != *m_latestId;
}

void UpdatesService::markSeen()
{
    if (m_latestId)
        m_preferences.setValue(lastSeenKey, *m_latestId);
}

void UpdatesService::apply(const State& next)
{
    // The differences are taken before the writes, since afterwards the members equal next.
    // Keeping them in locals also means that a slot which changes the state cannot suppress the
    // signals still due.
    const bool itemsDiffer = next.items != m_items;
    const bool latestDiffers = next.latestId != m_latestId;
    const bool loadingDiffers = next.isLoading != m_isLoading;
    const bool errorDiffers = next.loadError != m_loadError;
    m_items = next.items;
    m_latestId = next.latestId;
    m_isLoading = next.isLoading;
    m_loadError = next.loadError;
    if (itemsDiffer)
        emit itemsChanged();
    if (latestDiffers)
        emit latestIdChanged();
    if (loadingDiffers)
        emit isLoadingChanged();
    if (errorDiffers)
        emit loadErrorChanged();
}

void UpdatesService::refresh()
{
    apply(State{m_items, m_latestId, true, std::nullopt});

    QNetworkRequest request(AISettings::requestURL(m_baseURL, QStringLiteral("api/updates")));
    // A cached reply only after the server confirmed it is still current.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    HttpCall::Options options;
    options.maxBodyBytes = maxReplyBytes;
    HttpCall::send(m_network, request, "GET", {}, options, this, [this](const HttpResult& result) {
        finish(result.status, result.body, result.failure);
    });
}

void UpdatesService::finish(std::optional<int> status, const QByteArray& body, const QString& transportError)
{
    // Starts from the current entries and id, so the error branches below need to set just
    // loadError to keep the old news.
    State next{m_items, m_latestId, false, std::nullopt};
    if (!status) {
        next.loadError = transportError;
    } else if (*status < 200 || *status > 299) {
        next.loadError = tr("The server's response was not valid.");
    } else if (const std::optional<UpdatesResponse> response = UpdatesResponse::decode(body)) {
        next.items = response->updates;
        next.latestId = response->latestId;
    } else {
        next.loadError = tr("The news could not be read.");
    }
    apply(next);
}

} // namespace korvel
