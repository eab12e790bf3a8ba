#pragma once

#include <QString>

namespace korvel {

// A refused user-pool call: the service's exception name (or one of the
// program's own kinds, such as "UnknownError" or "ConfigError") and its
// sentence.
struct CognitoError {
    QString type;
    QString message;
};

} // namespace korvel
