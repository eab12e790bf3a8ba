/*
 * Asks the backend for a diagram and turns its raw reply into a typed outcome. `textToDiagram`
 * builds and sends the request, then hands status, body and failure text to `readReply`, which
 * needs no network and picks between the error mapping and the element and usage parsers. Nothing
 * is kept between calls. A wrong status or a body that is no JSON object fails the whole reply,
 * while unusable usage only leaves the usage out.
 */
#include "services/AIService.h"

#include "account/AISettings.h"
#include "platform/HttpCall.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>
#include <cmath>

namespace korvel {

namespace {

// An integer figure: exact for JSON integers, truncated toward zero for
// fractions; nothing beyond the 64-bit range.
std::optional<qint64> integerFigure(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The variant type tells whether the number was held as an integer. Going through a double
    // would lose digits above 2^53: 9007199254740993 would come out as 9007199254740992.
    const QVariant exact = value.toVariant();
    if (exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    // For example, 12.9 gives 12 and -3.7 gives -3.
    const double truncated = std::trunc(value.toDouble());
    // 2^63 is exact as a double; everything below it down to −2^63 converts.
    if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<qint64>(truncated);
}

// A missing key, null or a number gives the fallback; an empty string is still a string and is
// kept.
QString textOr(const QJsonObject& entry, const QString& key, const QString& fallback)
{
    const QJsonValue value = entry.value(key);
    return value.isString() ? value.toString() : fallback;
}

// Only a known type and finite edges are required; missing or non-numeric geometry counts as 0. A
// record with type "rectangle" and x 10 alone becomes a rectangle at (10, 0) with size 0 by 0.
std::optional<KorvelElement> elementFrom(const QJsonObject& entry)
{
    const QJsonValue typeValue = entry.value(QStringLiteral("type"));
    if (!typeValue.isString())
        return std::nullopt;
    const std::optional<ElementType> type = elementTypeFromRawValue(typeValue.toString());
    if (!type)
        return std::nullopt;
    const double x = AIService::numeric(entry.value(QStringLiteral("x"))).value_or(0);
    const double y = AIService::numeric(entry.value(QStringLiteral("y"))).value_or(0);
    const double width = AIService::numeric(entry.value(QStringLiteral("width"))).value_or(0);
    const double height = AIService::numeric(entry.value(QStringLiteral("height"))).value_or(0);
    // Placement and framing do arithmetic on these; an edge at infinity
    // would carry through to the view transform.
    if (!std::isfinite(x + width) || !std::isfinite(y + height))
        return std::nullopt;

    const QPointF at(x, y);
    const QSizeF size(width, height);
    KorvelElement element;
    switch (*type) {
    case ElementType::rectangle:
        element = KorvelElement::newRectangle(at, size);
        break;
    case ElementType::diamond:
        element = KorvelElement::newDiamond(at, size);
        break;
    case ElementType::ellipse:
        element = KorvelElement::newEllipse(at, size);
        break;
    // Lines and arrows read width and height as the way from start to end, so the sign matters: x
    // 10 with width -30 ends at x -20.
    case ElementType::line:
        element = KorvelElement::newLine({at, QPointF(x + width, y + height)});
        break;
    case ElementType::arrow:
        element = KorvelElement::newArrow(at, QPointF(x + width, y + height));
        break;
    // The text factory is given no size, so the record's size is set afterwards.
    case ElementType::text:
        element = KorvelElement::newText(at, textOr(entry, QStringLiteral("text"), QString()));
        element.width = width;
        element.height = height;
        break;
    // Records of these types are dropped. Listing them instead of using a default lets the
    // compiler warn when a new element type is not handled.
    case ElementType::freedraw:
    case ElementType::image:
    case ElementType::frame:
    case ElementType::selection:
        return std::nullopt;
    }
    // Set after the switch, so the same colour defaults apply to every type built above.
    element.strokeColor = textOr(entry, QStringLiteral("strokeColor"), QStringLiteral("#1e1e1e"));
    element.backgroundColor = textOr(entry, QStringLiteral("backgroundColor"), QStringLiteral("transparent"));
    return element;
}

} // namespace

QNetworkRequest AIService::diagramRequest(const QUrl& baseURL, const QString& identityToken)
{
    QNetworkRequest request(AISettings::requestURL(baseURL, QStringLiteral("api/ai/diagram")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Authorization"), "Bearer " + identityToken.toUtf8());
    return request;
}

QByteArray AIService::diagramBody(const QString& prompt)
{
    // The JSON classes escape quotes and line breaks in the prompt, so it needs no preparation.
    const QJsonObject body{{QStringLiteral("mode"), QStringLiteral("textToDiagram")},
                           {QStringLiteral("prompt"), prompt}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The order of the checks matters. Without a status there is no reply to read; a status other than
// 200 is mapped even if the body is not JSON; only a 200 needs a JSON object. An HTML body thus
// gives an upstream error with status 502, but invalidResponse with status 200.
AIService::Outcome AIService::readReply(std::optional<int> status, const QByteArray& body,
                                        const QString& transportError)
{
    if (!status)
        return AIError::server(transportError);
    std::optional<QJsonObject> json;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject())
        json = document.object();
    if (*status != 200)
        return mapError(*status, json);
    if (!json)
        return AIError::invalidResponse();
    // A missing key yields an undefined value, which both parsers accept, so a 200 without
    // elements is a success with an empty list.
    return DiagramResult{parseElements(json->value(QStringLiteral("elements"))),
                         parseUsage(json->value(QStringLiteral("usage")))};
}

QList<KorvelElement> AIService::parseElements(const QJsonValue& value)
{
    if (!value.isArray())
        return {};
    const QJsonArray entries = value.toArray();
    // A separate pass, so that one entry that is no object voids the list before anything is
    // built: an object followed by the number 5 gives no elements at all.
    for (const QJsonValue& entry : entries) {
        if (!entry.isObject())
            return {};
    }
    QList<KorvelElement> elements;
    elements.reserve(entries.size());
    for (const QJsonValue& entry : entries) {
        if (std::optional<KorvelElement> element = elementFrom(entry.toObject()))
            elements.append(std::move(*element));
    }
    return elements;
}

std::optional<AIService::Usage> AIService::parseUsage(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject usage = value.toObject();
    const std::optional<qint64> remaining = integerFigure(usage.value(QStringLiteral("remaining")));
    const std::optional<qint64> limit = integerFigure(usage.value(QStringLiteral("limit")));
    // One figure is no use without the other, so a single bad one discards both.
    if (!remaining || !limit)
        return std::nullopt;
    return Usage{*remaining, *limit};
}

std::optional<double> AIService::numeric(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

// The status decides first, and the server's code counts only for statuses without a case of their
// own: "upstream_error" turns a 500 into upstream, but a 400 stays badRequest.
AIError AIService::mapError(int statusCode, const std::optional<QJsonObject>& json)
{
    QString code;
    std::optional<QString> serverMessage;
    if (json) {
        const QJsonValue error = json->value(QStringLiteral("error"));
        if (error.isObject()) {
            const QJsonObject fields = error.toObject();
            code = textOr(fields, QStringLiteral("code"), QString());
            if (fields.value(QStringLiteral("message")).isString())
                serverMessage = fields.value(QStringLiteral("message")).toString();
        }
    }
    const QString message = serverMessage.value_or(QStringLiteral("Request failed (%1).").arg(statusCode));
    switch (statusCode) {
    case 400:
        return AIError::badRequest(message);
    case 401:
        return AIError::tokenExpired();
    case 429: {
        // The usage is read from the top level of the reply, beside the error object and not
        // inside it. Without usable figures both are reported as 0.
        const std::optional<Usage> usage = parseUsage(json ? json->value(QStringLiteral("usage")) : QJsonValue());
        return usage ? AIError::rateLimited(usage->remaining, usage->limit) : AIError::rateLimited(0, 0);
    }
    case 502:
        return AIError::upstream(message);
    default:
        return code == QLatin1String("upstream_error") ? AIError::upstream(message) : AIError::server(message);
    }
}

void AIService::textToDiagram(QNetworkAccessManager& network, const QString& prompt, const QUrl& baseURL,
                              const QString& identityToken, QObject* context,
                              std::function<void(const Outcome&)> done)
{
    HttpCall::Options options;
    // The limit is 5242880 bytes and applies before any parsing.
    options.maxBodyBytes = maxReplyBytes;
    HttpCall::send(network, diagramRequest(baseURL, identityToken), "POST", diagramBody(prompt), options, context,
                   [done = std::move(done)](const HttpResult& result) {
                       done(readReply(result.status, result.body, result.failure));
                   });
}

} // namespace korvel
