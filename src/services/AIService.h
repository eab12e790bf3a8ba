#pragma once

#include "account/AIUsage.h"
#include "document/KorvelElement.h"
#include "services/AIError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <variant>

class QNetworkAccessManager;
class QObject;

namespace korvel {

// The client of the backend's diagram generator: one stateless request per
// prompt, the reply's element records turned into elements, every failure
// turned into an AIError.
class AIService {
public:
    AIService() = delete;

    using Usage = AIUsage;
    struct DiagramResult {
        QList<KorvelElement> elements;
        std::optional<Usage> usage;
    };
    using Outcome = std::variant<DiagramResult, AIError>;

    // Replies beyond this size are cut off and count as a transport failure.
    static constexpr qint64 maxReplyBytes = 5 * 1024 * 1024;

    // Sends the prompt unchanged with `identityToken` as the bearer token and
    // calls `done` once with the outcome, unless `context` is gone by then.
    static void textToDiagram(QNetworkAccessManager& network, const QString& prompt, const QUrl& baseURL,
                              const QString& identityToken, QObject* context,
                              std::function<void(const Outcome&)> done);

    static QNetworkRequest diagramRequest(const QUrl& baseURL, const QString& identityToken);
    static QByteArray diagramBody(const QString& prompt);
    // What a reply means: `status` is absent after a transport failure,
    // whose description `transportError` then carries.
    static Outcome readReply(std::optional<int> status, const QByteArray& body, const QString& transportError);

    // The element records of a reply, in its order. Anything but an array of
    // objects gives no elements; records that cannot become an element are
    // skipped.
    static QList<KorvelElement> parseElements(const QJsonValue& value);
    // Both figures must be numbers within the 64-bit range; fractions are
    // truncated toward zero.
    static std::optional<Usage> parseUsage(const QJsonValue& value);
    // A JSON number as a double; anything else gives nothing.
    static std::optional<double> numeric(const QJsonValue& value);
    static AIError mapError(int statusCode, const std::optional<QJsonObject>& json);
};

} // namespace korvel
