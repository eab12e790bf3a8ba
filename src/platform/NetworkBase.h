#pragma once

#include <QString>
#include <QUrl>

namespace korvel {

// Whether `host` names this machine: "localhost" or a loopback address.
bool isLoopbackHost(const QString& host);

// Whether a request may be built on `url` as its base: https to any host, or
// plain http to this machine only (local servers and tests), since tokens and
// passwords travel with the requests.
bool isAllowedNetworkBase(const QUrl& url);

} // namespace korvel
