#pragma once

#include "account/CognitoError.h"

#include <QJsonObject>
#include <QString>

namespace korvel {

// How one user-pool call ended.
struct UserPoolReply {
    enum class Outcome {
        // A 2xx reply; `object` is its body read leniently.
        Success,
        // The service refused the call, or the address could not be formed
        // ("ConfigError"); `error` says why.
        Refused,
        // No reply arrived; `failure` is the platform's sentence.
        TransportFailure,
    };

    Outcome outcome = Outcome::TransportFailure;
    QJsonObject object;
    CognitoError error;
    QString failure;
};

} // namespace korvel
