#pragma once

#include "platform/HttpResult.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

namespace korvel {

// The one way every client sends a request and reads its reply.
//
// Usage:
//     QNetworkRequest request(url);
//     request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
//     HttpCall::send(network, request, "POST", body, {}, this,
//                    [this](const HttpResult& result) {
//         if (result.isTransportFailure()) { /* result.failure */ return; }
//         if (*result.status == 200) { /* result.jsonObject() */ }
//     });
//
// - `network` is the application's one QNetworkAccessManager (PlumeboardApp
//   owns it; windows receive it through their AccountSession).
// - The status is read even when Qt flags a 4xx or 5xx as an error, and the
//   body comes with it; a transport failure has no status.
// - A body larger than Options::maxBodyBytes aborts the transfer and counts
//   as a transport failure.
// - Redirects stay on the request's own origin when Options::carriesSecret is
//   set or the request carries an "Authorization" header, so a bearer token
//   or a password never follows a redirect to another host.
// - `done` runs once, on the main thread, unless `context` is destroyed
//   first: then the transfer is aborted and `done` never runs.
// TLS verification is never relaxed here or anywhere else.
class HttpCall {
public:
    struct Options {
        qint64 maxBodyBytes = 1024 * 1024;
        // Idle time without progress after which the transfer gives up.
        int transferTimeoutMs = 60 * 1000;
        // The body holds a password, code or token of its own.
        bool carriesSecret = false;
    };

    static void send(QNetworkAccessManager& network, QNetworkRequest request, const QByteArray& verb,
                     const QByteArray& body, const Options& options, QObject* context,
                     std::function<void(const HttpResult&)> done);
};

} // namespace korvel
