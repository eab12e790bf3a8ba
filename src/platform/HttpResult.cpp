/*
 * Parses the body afresh on each call, and turns malformed input into empty results rather than
 * errors.
 */
#include "platform/HttpResult.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace korvel {

QJsonObject HttpResult::jsonObject() const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isObject() ? document.object() : QJsonObject();
}

std::optional<QString> HttpResult::errorMessage() const
{
    const QJsonValue error = jsonObject().value(QStringLiteral("error"));
    // A missing or mistyped step yields an empty value, so both checks can wait until here.
    const QJsonValue message = error.toObject().value(QStringLiteral("message"));
    if (!error.isObject() || !message.isString())
        return std::nullopt;
    return message.toString();
}

} // namespace korvel
