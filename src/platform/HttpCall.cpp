#include "platform/HttpCall.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace korvel {

namespace {

// Qt reports a reply that arrived with a 4xx or 5xx status as an error of
// these kinds; everything else that is not NoError lost the reply on the way.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return code == 0 || (code >= 201 && code <= 299) || error == QNetworkReply::ProtocolInvalidOperationError
        || (code >= 401 && code <= 499);
}

struct Exchange {
    QByteArray body;
    bool tooLarge = false;
    bool contextGone = false;
};

} // namespace

void HttpCall::send(QNetworkAccessManager& network, QNetworkRequest request, const QByteArray& verb,
                    const QByteArray& body, const Options& options, QObject* context,
                    std::function<void(const HttpResult&)> done)
{
    Q_ASSERT(context);
    request.setTransferTimeout(options.transferTimeoutMs);
    if (options.carriesSecret || request.hasRawHeader("Authorization"))
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkReply* reply = network.sendCustomRequest(request, verb, body);
    auto exchange = std::make_shared<Exchange>();
    const qint64 cap = options.maxBodyBytes;

    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, exchange, cap] {
        if (exchange->tooLarge)
            return;
        if (exchange->body.size() + reply->bytesAvailable() > cap) {
            exchange->tooLarge = true;
            reply->abort();
            return;
        }
        exchange->body += reply->readAll();
    });
    // Aborting emits finished() at once, while the context is still being
    // torn down; the flag keeps `done` from touching it.
    QObject::connect(context, &QObject::destroyed, reply, [reply, exchange] {
        exchange->contextGone = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, exchange, cap, done = std::move(done)] {
        reply->deleteLater();
        if (exchange->contextGone)
            return;
        HttpResult result;
        if (!exchange->tooLarge && exchange->body.size() + reply->bytesAvailable() > cap)
            exchange->tooLarge = true;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (exchange->tooLarge) {
            result.failure = QCoreApplication::translate("HttpCall", "The server's reply is too large.");
            result.overCap = true;
        } else if (!status.isValid() || !isStatusError(reply->error())) {
            result.failure = reply->errorString();
        } else {
            result.status = status.toInt();
            result.body = exchange->body + reply->readAll();
        }
        done(result);
    });
}

} // namespace korvel
