#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace korvel {

// What one HTTP exchange gave: the status and body of any reply the server
// sent (4xx and 5xx included), or, when no reply arrived whole, a transport
// failure with the platform's description of it.
struct HttpResult {
    // None for a transport failure: no connection, a time-out, a dropped
    // connection, a refused redirect or a body over the cap.
    std::optional<int> status;
    QByteArray body;
    // The platform's sentence for a transport failure; empty otherwise.
    QString failure;

    bool isTransportFailure() const { return !status.has_value(); }
    bool isSuccess() const { return status && *status >= 200 && *status <= 299; }
    // The body read leniently: a body that is not JSON, or whose top level is
    // not an object, gives an empty object.
    QJsonObject jsonObject() const;
};

} // namespace korvel
