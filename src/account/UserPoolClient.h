#pragma once

#include "account/UserPoolReply.h"

#include <QJsonObject>
#include <QUrl>
#include <functional>
#include <optional>

class QObject;

namespace korvel {

class AccountSession;
class Preferences;

// The hosted user-pool JSON API: one POST to the region's endpoint carrying
// the operation in "X-Amz-Target" and its arguments as a JSON object.
class UserPoolClient {
public:
    // The regional endpoint, "https://cognito-idp.<region>.amazonaws.com/",
    // or none unless the region is made of lower-case letters, digits and
    // hyphens and forms a valid host (a region such as "x/evil.com#" would
    // otherwise send passwords to another host).
    static std::optional<QUrl> endpoint(const QString& region);

    // The error of a refused reply: "__type" (its last "#" piece) or
    // "UnknownError", and "message", "Message" or "Request failed.".
    static CognitoError refusal(const QJsonObject& reply);

    // Sends `body` as compact JSON to the endpoint of the configured region
    // (or the session's test endpoint, once the region has been checked).
    // `done` runs on the main thread unless `context` goes first. No request
    // is sent when the region is unusable.
    static void call(const AccountSession& session, const Preferences& preferences, const QString& target,
                     const QJsonObject& body, QObject* context, std::function<void(const UserPoolReply&)> done);
};

} // namespace korvel
