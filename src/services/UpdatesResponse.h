#pragma once

#include "services/UpdateItem.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace korvel {

// The feed reply: its entries in order and the server's newest id.
struct UpdatesResponse {
    QList<UpdateItem> updates;
    std::optional<QString> latestId;

    // Strict: a missing, null or mistyped required field, a mistyped
    // optional one, or data that is not a JSON object fails the whole reply.
    static std::optional<UpdatesResponse> decode(const QByteArray& data);
};

} // namespace korvel
