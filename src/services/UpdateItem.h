#pragma once

#include <QString>
#include <optional>

namespace korvel {

// One entry of the product news feed, as the server sent it.
struct UpdateItem {
    QString id;
    QString title;
    QString body;
    // Shown as received, never parsed.
    QString date;
    // "feature", "fix" or any other text.
    QString type;
    std::optional<QString> url;

    friend bool operator==(const UpdateItem&, const UpdateItem&) = default;
};

} // namespace korvel
