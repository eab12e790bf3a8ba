/*
 * Resolves each sign-in setting as a stored text over a built-in one, and lets the address of the
 * hosted pages through only after checking it. No value is cached, so two calls in a row can
 * differ when the preferences change between them.
 */
#include "account/CognitoConfig.h"

#include "platform/NetworkBase.h"

#include <QUrl>

namespace korvel {

namespace {

QString setting(const Preferences& preferences, const QString& key, const QString& builtIn)
{
    const std::optional<QString> stored = preferences.stringValue(key);
    return stored && !stored->isEmpty() ? *stored : builtIn;
}

bool isHostedPagesBase(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return isAllowedNetworkBase(url) && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

} // namespace

QString CognitoConfig::appClientId(const Preferences& preferences)
{
    return setting(preferences, QStringLiteral("cognito_app_client_id"),
                   QStringLiteral(KORVEL_COGNITO_APP_CLIENT_ID));
}

QString CognitoConfig::region(const Preferences& preferences)
{
    return setting(preferences, QStringLiteral("cognito_region"), QStringLiteral("us-east-1"));
}

QString CognitoConfig::hostedUIDomain(const Preferences& preferences)
{
    QString domain = setting(preferences, QStringLiteral("cognito_hosted_ui_domain"),
                             QStringLiteral(KORVEL_COGNITO_HOSTED_UI_DOMAIN));
    // HostedUi appends paths that start with "/", so a slash left here would be doubled. A second
    // trailing slash stays.
    if (domain.endsWith(QLatin1Char('/')))
        domain.chop(1);
    return isHostedPagesBase(domain) ? domain : QString();
}

bool CognitoConfig::isHostedUIConfigured(const Preferences& preferences)
{
    return !appClientId(preferences).isEmpty() && !hostedUIDomain(preferences).isEmpty();
}

} // namespace korvel
