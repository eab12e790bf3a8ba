#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace korvel {

// Readers of an id token's claims. The token comes straight from the user
// pool over HTTPS; its signature is not checked here, and only "exp" and
// "email" are read.
namespace JsonWebToken {

// The payload object of `token` (its second non-empty "."-separated piece,
// base64url), or none when any step fails.
std::optional<QJsonObject> payload(const QString& token);
// "exp" as seconds since 1970; none when missing, not a number, or not a
// usable instant.
std::optional<double> expiry(const QString& token);
// "email" when it is text.
std::optional<QString> emailClaim(const QString& token);

} // namespace JsonWebToken

} // namespace korvel
