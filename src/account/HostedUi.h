#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace korvel {

// The addresses and forms of the user pool's hosted sign-in pages, and the
// reading of the link they send the browser back with.
class HostedUi {
public:
    HostedUi() = delete;

    // Where the hosted pages send the browser when they are done.
    static QString redirectUri();

    // `domain` followed by "/oauth2/authorize", asking for Google with the
    // redirect URI, a code response, the client id and the scope "email
    // openid profile", in that order, then the state and the S256 challenge.
    // Nothing when the address cannot be formed.
    static std::optional<QUrl> authorizeUrl(const QString& domain, const QString& clientId,
                                            const QString& state, const QString& codeChallenge);
    // `domain` followed by "/oauth2/token"; nothing when that is no address.
    static std::optional<QUrl> tokenUrl(const QString& domain);
    // The form of the code exchange: grant type, code, client id and
    // redirect URI, then the code verifier.
    static QByteArray tokenRequestBody(const QString& code, const QString& clientId,
                                       const QString& codeVerifier);

    // The value of the link's first query item named exactly `name` (after
    // decoding): nothing when there is none or it has no "=", an empty text
    // for "name=".
    static std::optional<QString> queryValue(const QUrl& link, const QString& name);
};

} // namespace korvel
