/*
 * Builds the two addresses and the form body of an authorization-code sign-in, and reads values
 * back out of the link that ends it. Both addresses pass through one check of domain plus path.
 * The authorize query and the token form take the redirect URI from the same method, because OAuth
 * wants the two to be identical. Nothing is sent or remembered here.
 */
#include "account/HostedUi.h"

#include <QUrlQuery>

namespace korvel {

namespace {

std::optional<QUrl> pageUrl(const QString& domain, QLatin1String path)
{
    // The path is compared by its ending, so a domain may carry a path of its own: "/pool"
    // followed by "/oauth2/token" passes.
    const QUrl url(domain + path, QUrl::StrictMode);
    // A domain text with its own query or fragment would swallow the path.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !url.path().endsWith(path)
        || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    return url;
}

// Unreserved characters stay, and so do the ":" and "/" of the redirect URI;
// everything else, "&", "=" and "+" included, is escaped so that no value
// can end a field early or turn into a space.
QByteArray formField(QLatin1String name, const QString& value)
{
    // For example, the value "a+b&c" becomes "a%2Bb%26c".
    return QByteArray(name.data(), name.size()) + '=' + QUrl::toPercentEncoding(value, ":/");
}

} // namespace

QString HostedUi::redirectUri()
{
    return QStringLiteral("korvel://auth/callback");
}

std::optional<QUrl> HostedUi::authorizeUrl(const QString& domain, const QString& clientId,
                                           const QString& state, const QString& codeChallenge)
{
    std::optional<QUrl> url = pageUrl(domain, QLatin1String("/oauth2/authorize"));
    if (!url)
        return std::nullopt;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("identity_provider"), QStringLiteral("Google"));
    query.addQueryItem(QStringLiteral("redirect_uri"), redirectUri());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("CODE"));
    query.addQueryItem(QStringLiteral("client_id"), clientId);
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("email openid profile"));
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("code_challenge"), codeChallenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    // This replaces no query of the domain's own, since pageUrl() has already refused a domain
    // that has one.
    url->setQuery(query);
    if (!url->isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> HostedUi::tokenUrl(const QString& domain)
{
    return pageUrl(domain, QLatin1String("/oauth2/token"));
}

QByteArray HostedUi::tokenRequestBody(const QString& code, const QString& clientId,
                                      const QString& codeVerifier)
{
    return formField(QLatin1String("grant_type"), QStringLiteral("authorization_code")) + '&'
        + formField(QLatin1String("code"), code) + '&'
        + formField(QLatin1String("client_id"), clientId) + '&'
        + formField(QLatin1String("redirect_uri"), redirectUri()) + '&'
        + formField(QLatin1String("code_verifier"), codeVerifier);
}

std::optional<QString> HostedUi::queryValue(const QUrl& link, const QString& name)
{
    const QUrlQuery query(link);
    // The first item with the name decides, even when it has no "=": "code&code=x" gives nothing,
    // not "x".
    for (const auto& [itemName, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (itemName != name)
            continue;
        // Qt gives an item without "=" a null value and "name=" an empty one that is not null, so
        // isEmpty() could not tell the two apart.
        if (value.isNull())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

} // namespace korvel
