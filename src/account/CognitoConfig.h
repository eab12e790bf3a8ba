#pragma once

#include "platform/Preferences.h"

#include <QString>

namespace korvel {

// The settings of the hosted user-pool service, read from the preferences at
// every access (a value stored from outside takes effect at the next one);
// a missing or empty value gives the built-in one. Nothing is trimmed.
class CognitoConfig {
public:
    // "cognito_app_client_id".
    static QString appClientId(const Preferences& preferences);
    // "cognito_region"; the user-pool client checks that it forms a host.
    static QString region(const Preferences& preferences);
    // "cognito_hosted_ui_domain" without one trailing "/". Sign-in codes and
    // tokens go there, so a value that is not an https address (or http on
    // this machine) gives the empty text: not configured.
    static QString hostedUIDomain(const Preferences& preferences);
    static bool isHostedUIConfigured(const Preferences& preferences);
};

} // namespace korvel
