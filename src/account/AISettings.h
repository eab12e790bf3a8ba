#pragma once

#include "account/AIUsage.h"
#include "platform/Preferences.h"

#include <QObject>
#include <QUrl>
#include <optional>

namespace korvel {

// The base URL that a window's backend clients build their requests on, and
// the usage figures of the window's last AI generation.
class AISettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl backendBaseURL READ backendBaseURL WRITE setBackendBaseURL NOTIFY backendBaseURLChanged)
    Q_PROPERTY(std::optional<AIUsage> lastUsage READ lastUsage WRITE setLastUsage NOTIFY lastUsageChanged)
public:
    // Starts on the built-in base; `preferences` is read only by load().
    explicit AISettings(Preferences preferences, QObject* parent = nullptr);

    // The built-in backend base: https (or http on a loopback host), no path.
    static const QUrl& defaultBaseURL();

    // The request URL for `relativePath` (which begins "api/") under `base`:
    // a path the base carries stays in front, joined by exactly one "/".
    // The relative path is taken literally, so "?" or "#" inside it (say in
    // an id) stays part of the path.
    static QUrl requestURL(const QUrl& base, const QString& relativePath);

    const QUrl& backendBaseURL() const { return m_backendBaseURL; }
    // Notifies only when the URL differs.
    void setBackendBaseURL(const QUrl& url);

    const std::optional<AIUsage>& lastUsage() const { return m_lastUsage; }
    // Notifies on every write: each AI reply that reports usage is news to
    // the prompt sheet, even when the figures repeat.
    void setLastUsage(const std::optional<AIUsage>& usage);

    // Takes the "ai_backend_url" override when it is a usable network base,
    // otherwise the built-in base. An override must parse as it stands (no
    // trimming) and be https, or http on a loopback host, since the bearer
    // token travels with every request.
    void load();

signals:
    void backendBaseURLChanged();
    void lastUsageChanged();

private:
    Preferences m_preferences;
    QUrl m_backendBaseURL;
    std::optional<AIUsage> m_lastUsage;
};

} // namespace korvel
