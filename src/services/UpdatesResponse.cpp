/*
 * Turns the JSON bytes of the news feed into typed entries, or into nothing at all. decode()
 * checks the outer object, passes each array element to itemFrom() and reads latestId last; the
 * two text readers decide which JSON types a field may have. A failure at any level travels up as
 * nullopt, so a caller never gets a partly filled response.
 */
#include "services/UpdatesResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvel {

namespace {

// A present, non-null text.
bool readText(const QJsonObject& object, const QString& key, QString& out)
{
    // A missing key gives an undefined value, which is not a string, so it fails the same way as
    // null or a number. An empty string passes.
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// Missing and null both mean absent; any other non-text fails.
bool readOptionalText(const QJsonObject& object, const QString& key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

std::optional<UpdateItem> itemFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    UpdateItem item;
    if (!readText(object, QStringLiteral("id"), item.id) || !readText(object, QStringLiteral("title"), item.title)
        || !readText(object, QStringLiteral("body"), item.body) || !readText(object, QStringLiteral("date"), item.date)
        || !readText(object, QStringLiteral("type"), item.type)
        || !readOptionalText(object, QStringLiteral("url"), item.url))
        return std::nullopt;
    return item;
}

} // namespace

std::optional<UpdatesResponse> UpdatesResponse::decode(const QByteArray& data)
{
    // Broken JSON gives a null document, which is not an object either, so one test covers syntax
    // errors and a wrong top-level type.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue updates = object.value(QStringLiteral("updates"));
    if (!updates.isArray())
        return std::nullopt;
    UpdatesResponse response;
    const QJsonArray entries = updates.toArray();
    response.updates.reserve(entries.size());
    for (const QJsonValue& entry : entries) {
        std::optional<UpdateItem> item = itemFrom(entry);
        // One bad entry rejects the reply: with three entries of which the second lacks a title,
        // the first is discarded too.
        if (!item)
            return std::nullopt;
        response.updates.append(std::move(*item));
    }
    if (!readOptionalText(object, QStringLiteral("latestId"), response.latestId))
        return std::nullopt;
    return response;
}

} // namespace korvel
