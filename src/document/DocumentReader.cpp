#include "document/DocumentReader.h"

#include "document/ElementIdentity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

namespace korvel {

namespace {

// Thrown on the first fault; the read as a whole then returns nothing.
struct ReadFailure {};

[[noreturn]] void fail() { throw ReadFailure{}; }

// A key whose value is null counts as missing.
std::optional<QJsonValue> optionalValue(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue v = object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return v;
}

QJsonValue requiredValue(const QJsonObject& object, QLatin1StringView key)
{
    auto v = optionalValue(object, key);
    if (!v)
        fail();
    return *v;
}

QString asString(const QJsonValue& v)
{
    if (!v.isString())
        fail();
    return v.toString();
}

double asDouble(const QJsonValue& v)
{
    if (!v.isDouble())
        fail();
    return v.toDouble();
}

bool asBool(const QJsonValue& v)
{
    if (!v.isBool())
        fail();
    return v.toBool();
}

// Qt stores every number that has an exact 64-bit integer value as an integer
// ("1.0" and "1e3" too); fractions and out-of-range numbers stay doubles.
bool storedAsInteger(const QJsonValue& v)
{
    const int type = v.toVariant().typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int;
}

qint64 asInteger(const QJsonValue& v)
{
    if (!v.isDouble() || !storedAsInteger(v))
        fail();
    return v.toInteger();
}

QJsonObject asObject(const QJsonValue& v)
{
    if (!v.isObject())
        fail();
    return v.toObject();
}

QJsonArray asArray(const QJsonValue& v)
{
    if (!v.isArray())
        fail();
    return v.toArray();
}

template <typename T>
T orFail(std::optional<T> value)
{
    if (!value)
        fail();
    return *value;
}

QString requiredString(const QJsonObject& o, QLatin1StringView key) { return asString(requiredValue(o, key)); }
double requiredDouble(const QJsonObject& o, QLatin1StringView key) { return asDouble(requiredValue(o, key)); }

AnyCodableValue readAnyValue(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return AnyCodableValue::boolean(v.toBool());
    case QJsonValue::Double: {
        if (storedAsInteger(v))
            return AnyCodableValue::integer(v.toInteger());
        return AnyCodableValue::number(v.toDouble());
    }
    case QJsonValue::String: return AnyCodableValue::string(v.toString());
    case QJsonValue::Array: {
        AnyCodableArray items;
        for (const QJsonValue& item : v.toArray())
            items.append(readAnyValue(item));
        return AnyCodableValue::array(items);
    }
    case QJsonValue::Object: {
        AnyCodableDictionary entries;
        const QJsonObject object = v.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            entries.insert(it.key(), readAnyValue(it.value()));
        return AnyCodableValue::dictionary(entries);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return AnyCodableValue();
}

QList<ElementPoint> readPoints(const QJsonValue& v)
{
    const QJsonArray array = asArray(v);
    QList<ElementPoint> points;
    points.reserve(array.size());
    for (const QJsonValue& item : array) {
        const QJsonObject p = asObject(item);
        points.append(ElementPoint{requiredDouble(p, QLatin1StringView("x")), requiredDouble(p, QLatin1StringView("y"))});
    }
    return points;
}

std::optional<Arrowhead> optionalArrowhead(const QJsonObject& o, QLatin1StringView key)
{
    const auto v = optionalValue(o, key);
    if (!v)
        return std::nullopt;
    return orFail(arrowheadFromRawValue(asString(*v)));
}

ElementBinding readBinding(const QJsonValue& v)
{
    const QJsonObject o = asObject(v);
    return ElementBinding{requiredString(o, QLatin1StringView("elementId")),
                          requiredDouble(o, QLatin1StringView("focus")),
                          requiredDouble(o, QLatin1StringView("gap"))};
}

KorvelElement readElementObject(const QJsonValue& value)
{
    using L = QLatin1StringView;
    const QJsonObject o = asObject(value);
    KorvelElement e;
    e.id = requiredString(o, L("id"));
    e.type = orFail(elementTypeFromRawValue(requiredString(o, L("type"))));
    e.x = requiredDouble(o, L("x"));
    e.y = requiredDouble(o, L("y"));
    e.width = requiredDouble(o, L("width"));
    e.height = requiredDouble(o, L("height"));

    if (auto v = optionalValue(o, L("angle")))
        e.angle = asDouble(*v);
    if (auto v = optionalValue(o, L("strokeColor")))
        e.strokeColor = asString(*v);
    if (auto v = optionalValue(o, L("backgroundColor")))
        e.backgroundColor = asString(*v);
    if (auto v = optionalValue(o, L("fillStyle")))
        e.fillStyle = orFail(fillStyleFromRawValue(asString(*v)));
    if (auto v = optionalValue(o, L("strokeWidth")))
        e.strokeWidth = asDouble(*v);
    if (auto v = optionalValue(o, L("strokeStyle")))
        e.strokeStyle = orFail(strokeStyleFromRawValue(asString(*v)));
    if (auto v = optionalValue(o, L("roughness")))
        e.roughness = asInteger(*v);
    if (auto v = optionalValue(o, L("roundness")))
        e.roundness = asDouble(*v);
    if (auto v = optionalValue(o, L("opacity")))
        e.opacity = asDouble(*v);
    // Missing seeds are drawn anew, seed first, then the nonce.
    const auto seed = optionalValue(o, L("seed"));
    e.seed = seed ? asInteger(*seed) : randomSeed();
    if (auto v = optionalValue(o, L("version")))
        e.version = asInteger(*v);
    const auto nonce = optionalValue(o, L("versionNonce"));
    e.versionNonce = nonce ? asInteger(*nonce) : randomSeed();
    if (auto v = optionalValue(o, L("groupIds"))) {
        for (const QJsonValue& group : asArray(*v))
            e.groupIds.append(asString(group));
    }
    if (auto v = optionalValue(o, L("frameId")))
        e.frameId = asString(*v);
    if (auto v = optionalValue(o, L("boundElements"))) {
        QList<BoundElement> bound;
        for (const QJsonValue& item : asArray(*v)) {
            const QJsonObject b = asObject(item);
            bound.append(BoundElement{requiredString(b, L("id")), requiredString(b, L("type"))});
        }
        e.boundElements = bound;
    }
    if (auto v = optionalValue(o, L("isDeleted")))
        e.isDeleted = asBool(*v);
    if (auto v = optionalValue(o, L("locked")))
        e.locked = asBool(*v);
    if (auto v = optionalValue(o, L("link")))
        e.link = asString(*v);
    if (auto v = optionalValue(o, L("customData"))) {
        const QJsonObject data = asObject(*v);
        AnyCodableDictionary entries;
        for (auto it = data.begin(); it != data.end(); ++it)
            entries.insert(it.key(), readAnyValue(it.value()));
        e.customData = entries;
    }
    if (auto v = optionalValue(o, L("linearData"))) {
        const QJsonObject d = asObject(*v);
        e.linearData = LinearElementData{readPoints(requiredValue(d, L("points"))),
                                         optionalArrowhead(d, L("startArrowhead")),
                                         optionalArrowhead(d, L("endArrowhead"))};
    }
    if (auto v = optionalValue(o, L("textData"))) {
        const QJsonObject d = asObject(*v);
        TextElementData text;
        text.fontSize = requiredDouble(d, L("fontSize"));
        text.fontFamily = orFail(fontFamilyFromRawValue(asInteger(requiredValue(d, L("fontFamily")))));
        text.textAlign = orFail(textAlignFromRawValue(requiredString(d, L("textAlign"))));
        text.text = requiredString(d, L("text"));
        e.textData = text;
    }
    if (auto v = optionalValue(o, L("freeDrawData"))) {
        const QJsonObject d = asObject(*v);
        FreeDrawData data;
        data.points = readPoints(requiredValue(d, L("points")));
        for (const QJsonValue& pressure : asArray(requiredValue(d, L("pressures"))))
            data.pressures.append(asDouble(pressure));
        data.simulatePressure = asBool(requiredValue(d, L("simulatePressure")));
        e.freeDrawData = data;
    }
    e.startArrowhead = optionalArrowhead(o, L("startArrowhead"));
    e.endArrowhead = optionalArrowhead(o, L("endArrowhead"));
    if (auto v = optionalValue(o, L("startBinding")))
        e.startBinding = readBinding(*v);
    if (auto v = optionalValue(o, L("endBinding")))
        e.endBinding = readBinding(*v);
    if (auto v = optionalValue(o, L("fileId")))
        e.fileId = asString(*v);
    return e;
}

KorvelFile readFile(const QJsonObject& root)
{
    using L = QLatin1StringView;
    KorvelFile file;
    file.type = requiredString(root, L("type"));
    file.version = asInteger(requiredValue(root, L("version")));
    file.source = requiredString(root, L("source"));

    const QJsonArray elements = asArray(requiredValue(root, L("elements")));
    file.elements.reserve(elements.size());
    for (const QJsonValue& element : elements)
        file.elements.append(readElementObject(element));

    const QJsonObject appState = asObject(requiredValue(root, L("appState")));
    file.appState.viewBackgroundColor = requiredString(appState, L("viewBackgroundColor"));
    if (auto v = optionalValue(appState, L("gridSize")))
        file.appState.gridSize = asInteger(*v);

    FileMap files;
    if (auto v = optionalValue(root, L("files"))) {
        const QJsonObject map = asObject(*v);
        for (auto it = map.begin(); it != map.end(); ++it) {
            const QJsonObject f = asObject(it.value());
            files.insert(it.key(), BinaryFileData{requiredString(f, L("id")), requiredString(f, L("mimeType")),
                                                  requiredString(f, L("dataURL")),
                                                  requiredDouble(f, L("created"))});
        }
    }
    file.files = files;
    return file;
}

} // namespace

std::optional<KorvelFile> DocumentReader::read(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    try {
        return readFile(document.object());
    } catch (const ReadFailure&) {
        return std::nullopt;
    }
}

std::optional<KorvelElement> DocumentReader::readElement(const QJsonValue& value)
{
    try {
        return readElementObject(value);
    } catch (const ReadFailure&) {
        return std::nullopt;
    }
}

} // namespace korvel
