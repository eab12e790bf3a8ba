#pragma once

#include "editor/JSONExporter.h"
#include "services/ShareServiceError.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <variant>

class QNetworkAccessManager;
class QObject;

namespace korvel {

class AppState;
class AuthManager;
class Scene;

// The backend's share API: publishes a drawing as a link anyone can open,
// and downloads the drawing a link names. It holds no state and touches no
// model object; the window applies what it returns.
//
// Each operation calls `done` once, on the main thread, unless `context` is
// destroyed first; then nothing runs. A share while signed out, and an id
// refused locally, are told before the call returns.
class ShareService {
public:
    struct ShareResult {
        // Both as the backend returned them; the url is shown and copied unchanged.
        QString id;
        QString url;
        friend bool operator==(const ShareResult&, const ShareResult&) = default;
    };
    using CreateOutcome = std::variant<ShareResult, ShareServiceError>;
    using LoadOutcome = std::variant<JSONExporter::ImportedDocument, ShareServiceError>;

    // A shared drawing arrives from anyone: its download stops here, and a
    // longer one fails as an unexpected response.
    static constexpr qint64 defaultMaxDocumentBytes = 64 * 1024 * 1024;

    explicit ShareService(QNetworkAccessManager& network, qint64 maxDocumentBytes = defaultMaxDocumentBytes);

    // Publishes the drawing under the account's fresh id token. Signed out,
    // or without a token, it fails as notSignedIn before anything is sent.
    // The drawing is read once the token is there: `scene` and `appState`
    // must live as long as `context`.
    void createShare(const Scene& scene, const AppState& appState, AuthManager& auth, const QUrl& baseURL,
                     QObject* context, std::function<void(const CreateOutcome&)> done) const;
    // Downloads the drawing shared as `id`, without a token. An id that
    // cannot stand as one path segment ("", "." or "..") is not found, and
    // nothing is sent.
    void loadShare(const QString& id, const QUrl& baseURL, QObject* context,
                   std::function<void(const LoadOutcome&)> done) const;

private:
    QNetworkAccessManager& m_network;
    qint64 m_maxDocumentBytes;
};

} // namespace korvel
