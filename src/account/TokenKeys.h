#pragma once

#include <QString>
#include <QStringList>

namespace korvel {

// The keychain keys of the signed-in account's token set.
namespace TokenKeys {

inline const QString idToken = QStringLiteral("cognito_id_token");
inline const QString accessToken = QStringLiteral("cognito_access_token");
inline const QString refreshToken = QStringLiteral("cognito_refresh_token");
inline const QString expiry = QStringLiteral("cognito_token_expiry");
inline const QString email = QStringLiteral("cognito_email");

// In the order sign-out removes them.
inline QStringList all()
{
    return {idToken, accessToken, refreshToken, expiry, email};
}

} // namespace TokenKeys

} // namespace korvel
