/*
 * Turns the library's list of documents into JSON bytes and back. Reading parses the whole array
 * first, then passes each value through entryFrom, which yields a complete entry or rejects it, so
 * a damaged entry sets skippedEntries instead of failing the read. Writing emits the same keys
 * that entryFrom demands, so the two must change together.
 */
#include "editor/LibraryIndex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <cmath>

namespace korvel {

namespace {

std::optional<DocumentMeta> entryFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue createdAt = object.value(QLatin1String("createdAt"));
    const QJsonValue modifiedAt = object.value(QLatin1String("modifiedAt"));
    const QJsonValue isFavorite = object.value(QLatin1String("isFavorite"));
    const QJsonValue isTrashed = object.value(QLatin1String("isTrashed"));
    const QJsonValue colorHex = object.value(QLatin1String("colorHex"));
    // The types are checked before converting because QJsonValue's conversions fall back to a
    // default: a missing key reads as undefined and would otherwise pass as an empty string, 0 or
    // false.
    if (!id.isString() || !name.isString() || !createdAt.isDouble() || !modifiedAt.isDouble()
        || !isFavorite.isBool() || !isTrashed.isBool() || !colorHex.isString())
        return std::nullopt;
    if (!LibraryIndex::isValidId(id.toString()))
        return std::nullopt;
    // A number too large for a double reads as infinity, which no index
    // write could store again.
    if (!std::isfinite(createdAt.toDouble()) || !std::isfinite(modifiedAt.toDouble()))
        return std::nullopt;
    return DocumentMeta{id.toString(),
                        name.toString(),
                        createdAt.toDouble(),
                        modifiedAt.toDouble(),
                        isFavorite.toBool(),
                        isTrashed.toBool(),
                        colorHex.toString()};
}

} // namespace

// A bare UUID is 32 hex digits and 4 hyphens, so 36 characters; braces would make it 38. Text that
// does not parse gives a null QUuid, so the all-zero UUID is refused too.
bool LibraryIndex::isValidId(const QString& id)
{
    // QUuid also reads the braced form; the length pins it to the bare one.
    return id.size() == 36 && !QUuid::fromString(id).isNull();
}

std::optional<LibraryIndex::Contents> LibraryIndex::read(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // An empty array passes and gives no entries, while empty bytes fail to parse and give
    // nothing.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    Contents contents;
    for (const QJsonValue& value : document.array()) {
        if (std::optional<DocumentMeta> entry = entryFrom(value))
            contents.entries.append(std::move(*entry));
        else
            contents.skippedEntries = true;
    }
    return contents;
}

QByteArray LibraryIndex::write(const QList<DocumentMeta>& entries)
{
    QJsonArray array;
    for (const DocumentMeta& entry : entries) {
        // QJsonObject sorts its keys, so the order of these inserts does not affect the output.
        QJsonObject object;
        object.insert(QLatin1String("id"), entry.id);
        object.insert(QLatin1String("name"), entry.name);
        object.insert(QLatin1String("createdAt"), entry.createdAt);
        object.insert(QLatin1String("modifiedAt"), entry.modifiedAt);
        object.insert(QLatin1String("isFavorite"), entry.isFavorite);
        object.insert(QLatin1String("isTrashed"), entry.isTrashed);
        object.insert(QLatin1String("colorHex"), entry.colorHex);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

} // namespace korvel
