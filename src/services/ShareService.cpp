/*
 * Uploads a drawing to the backend's share endpoint and fetches shared ones back, turning each
 * HTTP result into a value or a ShareServiceError. createShare() waits for a fresh token, exports
 * the drawing, wraps it in a JSON body and hands the POST reply to readCreateReply(). loadShare()
 * checks the id, sends a size-capped GET and lets readLoadReply() parse the body into a document.
 * Both reply readers rule out a transport failure before they read the HTTP status.
 */
#include "services/ShareService.h"

#include "account/AISettings.h"
#include "account/AuthManager.h"
#include "platform/HttpCall.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringDecoder>

namespace korvel {

namespace {

// The document travels as one JSON string inside the object, not as a
// nested object; nothing when the document is not UTF-8 text.
std::optional<QByteArray> createBody(const QByteArray& document)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Converting to QString is what runs the decoder, so hasError() means something only after
    // this line. Invalid bytes would otherwise reach the share as replacement characters.
    const QString text = utf8(document);
    if (utf8.hasError())
        return std::nullopt;
    // The JSON writer escapes the text, so a document {"a":1} goes out as
    // {"document":"{\"a\":1}"}.
    return QJsonDocument(QJsonObject{{QStringLiteral("document"), text}}).toJson(QJsonDocument::Compact);
}

QNetworkRequest createRequest(const QUrl& baseURL, const QString& idToken)
{
    QNetworkRequest request(AISettings::requestURL(baseURL, QStringLiteral("api/share")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Authorization"), "Bearer " + idToken.toUtf8());
    return request;
}

// "." and ".." would be read as steps up the path whatever their escapes,
// and an empty id names no share.
bool isSingleSegment(const QString& id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..");
}

// The id percent-encoded, "/", "?" and "#" included, as exactly one segment
// between "api/share/" and "/raw".
QUrl downloadURL(const QUrl& baseURL, const QString& id)
{
    QUrl url = AISettings::requestURL(baseURL, QStringLiteral("api/share/"));
    // The path so far is taken fully encoded and the id is already escaped, so TolerantMode keeps
    // the escapes as they are; DecodedMode would turn each % into %25. An id a/b ends the path
    // with api/share/a%2Fb/raw.
    url.setPath(url.path(QUrl::FullyEncoded) + QString::fromLatin1(QUrl::toPercentEncoding(id))
                    + QStringLiteral("/raw"),
                QUrl::TolerantMode);
    return url;
}

ShareService::CreateOutcome readCreateReply(const HttpResult& result)
{
    if (result.isTransportFailure())
        return ShareServiceError::platform(result.failure);
    const int status = *result.status;
    if (status == 413)
        return ShareServiceError::tooLarge();
    if (status == 401)
        return ShareServiceError::notSignedIn();
    // Success here is exactly 200; another 2xx is reported as a server error too. A 500 without a
    // message of its own gives "Sharing failed (500)."
    if (status != 200) {
        return ShareServiceError::server(
            result.errorMessage().value_or(QStringLiteral("Sharing failed (%1).").arg(status)));
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(result.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return ShareServiceError::platform(parseError.errorString());
    // A body such as [] parses without an error, but object() is then empty, so both lookups give
    // undefined and the reply ends as invalidResponse.
    const QJsonValue id = document.object().value(QStringLiteral("id"));
    const QJsonValue url = document.object().value(QStringLiteral("url"));
    if (!document.isObject() || !id.isString() || !url.isString())
        return ShareServiceError::invalidResponse();
    return ShareService::ShareResult{id.toString(), url.toString()};
}

ShareService::LoadOutcome readLoadReply(const HttpResult& result)
{
    // Checked ahead of the transport failure and the status, so a download that passed the cap is
    // reported as invalidResponse whatever else the result holds.
    if (result.overCap)
        return ShareServiceError::invalidResponse();
    if (result.isTransportFailure())
        return ShareServiceError::platform(result.failure);
    const int status = *result.status;
    if (status == 404)
        return ShareServiceError::notFound();
    if (!result.isSuccess())
        return ShareServiceError::server(QStringLiteral("Couldn't load the shared drawing (%1).").arg(status));
    std::optional<JSONExporter::ImportedDocument> document = JSONExporter::importFile(result.body);
    if (!document)
        return ShareServiceError::invalidResponse();
    return std::move(*document);
}

} // namespace

ShareService::ShareService(QNetworkAccessManager& network, qint64 maxDocumentBytes)
    : m_network(network)
    , m_maxDocumentBytes(maxDocumentBytes)
{
}

void ShareService::createShare(const Scene& scene, const AppState& appState, AuthManager& auth,
                               const QUrl& baseURL, QObject* context,
                               std::function<void(const CreateOutcome&)> done) const
{
    if (!auth.isSignedIn()) {
        done(ShareServiceError::notSignedIn());
        return;
    }
    // The token callback can run after this call has returned. It captures the manager instead of
    // this, so the service may be gone by then, but the manager must still exist.
    QNetworkAccessManager* network = &m_network;
    // The token first, then the document: it is the drawing as it stands
    // when the request goes out.
    const Scene* drawing = &scene;
    const AppState* state = &appState;
    // baseURL is copied because the caller's reference may not last until the token arrives. The
    // lambda is mutable so that done can be moved on into the reply callback.
    auth.freshIdToken(context, [network, drawing, state, baseURL, context,
                                done = std::move(done)](const std::optional<QString>& token) mutable {
        if (!token) {
            done(ShareServiceError::notSignedIn());
            return;
        }
        const std::optional<QByteArray> document = JSONExporter::exportDocument(*drawing, *state);
        const std::optional<QByteArray> body = document ? createBody(*document) : std::nullopt;
        if (!body) {
            done(ShareServiceError::invalidResponse());
            return;
        }
        HttpCall::send(*network, createRequest(baseURL, *token), "POST", *body, {}, context,
                       [done = std::move(done)](const HttpResult& result) { done(readCreateReply(result)); });
    });
}

void ShareService::loadShare(const QString& id, const QUrl& baseURL, QObject* context,
                             std::function<void(const LoadOutcome&)> done) const
{
    if (!isSingleSegment(id)) {
        done(ShareServiceError::notFound());
        return;
    }
    HttpCall::Options options;
    options.maxBodyBytes = m_maxDocumentBytes;
    HttpCall::send(m_network, QNetworkRequest(downloadURL(baseURL, id)), "GET", {}, options, context,
                   [done = std::move(done)](const HttpResult& result) { done(readLoadReply(result)); });
}

} // namespace korvel
