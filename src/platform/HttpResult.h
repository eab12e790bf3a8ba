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
    // The transport failure was a body over the caller's cap.
    bool overCap = false;

    bool isTransportFailure() const { return !status.has_value(); }
    bool isSuccess() const { return status && *status >= 200 && *status <= 299; }
    // The body read leniently: a body that is not JSON, or whose top level is
    // not an object, gives an empty object.
    QJsonObject jsonObject() const;
    // The text member "message" of the body's "error" object, read leniently:
    // nothing when the body has no such member.
    std::optional<QString> errorMessage() const;
};

} // namespace korvel
