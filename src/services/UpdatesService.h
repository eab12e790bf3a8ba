#pragma once

#include "platform/Preferences.h"
#include "services/UpdateItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;

namespace korvel {

// The product news of one window, fetched from the built-in backend without
// a token. Whether the user has seen the newest news is shared by every
// window through the stored "updates_last_seen_id".
class UpdatesService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<korvel::UpdateItem> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(std::optional<QString> latestId READ latestId NOTIFY latestIdChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> loadError READ loadError NOTIFY loadErrorChanged)
public:
    // Replies beyond this size are cut off and count as a failure.
    static constexpr qint64 maxReplyBytes = 1024 * 1024;

    // Sends nothing until refresh(). `baseURL` is the built-in backend base;
    // tests point it at a local server.
    UpdatesService(QNetworkAccessManager& network, Preferences preferences, QUrl baseURL, QObject* parent = nullptr);

    const QUrl& baseURL() const { return m_baseURL; }
    // The entries of the last successful reply, in its order.
    const QList<UpdateItem>& items() const { return m_items; }
    const std::optional<QString>& latestId() const { return m_latestId; }
    bool isLoading() const { return m_isLoading; }
    // Set by a failed refresh, cleared when the next one starts.
    const std::optional<QString>& loadError() const { return m_loadError; }

    // Whether the newest news differs from what the user last opened; read
    // afresh from the stored key on every call.
    bool hasUnseen() const;
    // Stores latestId as seen; does nothing without one.
    void markSeen();

    // Fetches the feed. A failure keeps the previous entries and sets
    // loadError. Overlapping refreshes each apply their outcome as it lands.
    void refresh();

signals:
    void itemsChanged();
    void latestIdChanged();
    void isLoadingChanged();
    void loadErrorChanged();

private:
    struct State {
        QList<UpdateItem> items;
        std::optional<QString> latestId;
        bool isLoading = false;
        std::optional<QString> loadError;
    };
    // Writes every field, then notifies the fields that changed, so an
    // observer never sees half a step.
    void apply(const State& next);
    void finish(std::optional<int> status, const QByteArray& body, const QString& transportError);

    QNetworkAccessManager& m_network;
    Preferences m_preferences;
    QUrl m_baseURL;
    QList<UpdateItem> m_items;
    std::optional<QString> m_latestId;
    bool m_isLoading = false;
    std::optional<QString> m_loadError;
};

} // namespace korvel
