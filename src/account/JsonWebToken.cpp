/*
 * Takes a token apart to read single claims: payload() decodes one piece to a JSON object, and
 * expiry() and emailClaim() each call it afresh and pick one field of the right type. Every
 * failure gives the same empty result, so callers cannot tell a broken token from a missing claim.
 */
#include "account/JsonWebToken.h"

#include "account/TokenExpiry.h"

#include <QJsonDocument>

namespace korvel::JsonWebToken {

std::optional<QJsonObject> payload(const QString& token)
{
    // Empty pieces are dropped before counting, so "a..b" has two and b is read as the payload.
    // Two pieces are enough; a signature is not required.
    const QStringList pieces = token.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    QString piece = pieces[1];
    // The decoder below uses the standard alphabet, so the two base64url characters are mapped
    // back and the padding restored: 6 characters gain "==", 7 gain "=".
    piece.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
    while (piece.size() % 4 != 0)
        piece += QLatin1Char('=');
    const auto decoded = QByteArray::fromBase64Encoding(piece.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1() turns characters outside Latin-1 into "?", which the strict
    // decoder refuses as it should.
    if (!decoded)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<double> expiry(const QString& token)
{
    const std::optional<QJsonObject> claims = payload(token);
    if (!claims)
        return std::nullopt;
    const QJsonValue exp = claims->value(QLatin1String("exp"));
    if (!exp.isDouble())
        return std::nullopt;
    return TokenExpiry::usable(exp.toDouble());
}

std::optional<QString> emailClaim(const QString& token)
{
    const std::optional<QJsonObject> claims = payload(token);
    if (!claims)
        return std::nullopt;
    const QJsonValue email = claims->value(QLatin1String("email"));
    if (!email.isString())
        return std::nullopt;
    return email.toString();
}

} // namespace korvel::JsonWebToken
