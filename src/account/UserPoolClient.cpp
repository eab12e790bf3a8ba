/*
 * Posts one operation to the user pool and folds every ending into a UserPoolReply. call() takes
 * the address from endpoint(), sends through HttpCall and sorts the result into transport failure,
 * success or refusal, the last worded by refusal(). Nothing is kept between calls.
 */
#include "account/UserPoolClient.h"

#include "account/AccountSession.h"
#include "account/CognitoConfig.h"
#include "platform/HttpCall.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace korvel {

std::optional<QUrl> UserPoolClient::endpoint(const QString& region)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9-]+$"));
    if (!pattern.match(region).hasMatch())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // setHost() returns no result; a host it refuses shows only in the check of the finished
    // address below.
    url.setHost(QStringLiteral("cognito-idp.%1.amazonaws.com").arg(region), QUrl::StrictMode);
    url.setPath(QStringLiteral("/"));
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

CognitoError UserPoolClient::refusal(const QJsonObject& reply)
{
    const QJsonValue type = reply.value(QLatin1String("__type"));
    QString name = type.isString() ? type.toString() : QStringLiteral("UnknownError");
    // "a.b#NotAuthorizedException" becomes "NotAuthorizedException". Without a "#" lastIndexOf()
    // gives -1, so mid(0) keeps the whole name.
    name = name.mid(name.lastIndexOf(QLatin1Char('#')) + 1);

    const QJsonValue lower = reply.value(QLatin1String("message"));
    const QJsonValue upper = reply.value(QLatin1String("Message"));
    // Being text is what counts, not having content: an empty "message" still wins over a filled
    // "Message".
    const QString message = lower.isString() ? lower.toString()
                          : upper.isString() ? upper.toString()
                                             : QStringLiteral("Request failed.");
    return {name, message};
}

void UserPoolClient::call(const AccountSession& session, const Preferences& preferences, const QString& target,
                          const QJsonObject& body, QObject* context, std::function<void(const UserPoolReply&)> done)
{
    std::optional<QUrl> url = endpoint(CognitoConfig::region(preferences));
    // On this path `done` runs inside call(), before it returns, so a caller must have finished
    // its own set-up before calling.
    if (!url) {
        UserPoolReply reply;
        reply.outcome = UserPoolReply::Outcome::Refused;
        reply.error = {QStringLiteral("ConfigError"), QStringLiteral("Invalid Cognito region/endpoint.")};
        done(reply);
        return;
    }
    if (session.userPoolEndpoint())
        url = session.userPoolEndpoint();

    QNetworkRequest request(*url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-amz-json-1.1"));
    request.setRawHeader("X-Amz-Target", target.toUtf8());
    HttpCall::Options options;
    options.transferTimeoutMs = session.transferTimeoutMs();
    options.carriesSecret = true;
    HttpCall::send(session.network(), request, "POST", QJsonDocument(body).toJson(QJsonDocument::Compact),
                   options, context, [done = std::move(done)](const HttpResult& result) {
        UserPoolReply reply;
        // Asked first, since a call that got no HTTP reply has nothing to read as success or
        // refusal. The outcome stays at TransportFailure, the reply's default.
        if (result.isTransportFailure()) {
            reply.failure = result.failure;
        } else if (result.isSuccess()) {
            reply.outcome = UserPoolReply::Outcome::Success;
            reply.object = result.jsonObject();
        } else {
            reply.outcome = UserPoolReply::Outcome::Refused;
            // An error body that yields an empty object still gives a complete error:
            // "UnknownError" with "Request failed.".
            reply.error = refusal(result.jsonObject());
        }
        done(reply);
    });
}

} // namespace korvel
