#pragma once

#include "document/KorvelElement.h"
#include "services/AIError.h"

#include <QList>
#include <QString>
#include <functional>
#include <variant>

class QNetworkAccessManager;
class QObject;

namespace korvel {

class AISettings;
class AuthManager;

// A window's entry to diagram generation: checks the account, takes a fresh
// bearer token, asks the backend and keeps the usage it reports.
class AIFeatures {
public:
    using Outcome = std::variant<QList<KorvelElement>, AIError>;

    explicit AIFeatures(QNetworkAccessManager& network);
    virtual ~AIFeatures() = default;

    // Calls `done` once with the new elements or the error, unless `context`
    // is gone by then; `context` must not outlive `settings`. Signed out: notSignedIn, without asking for a token;
    // no token: tokenExpired, without a request. A reply that reports usage
    // writes it into `settings`.
    virtual void textToDiagram(const QString& prompt, AuthManager& auth, AISettings& settings, QObject* context,
                               std::function<void(const Outcome&)> done);

private:
    QNetworkAccessManager& m_network;
};

} // namespace korvel
