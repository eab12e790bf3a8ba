#pragma once

#include <QUrl>

namespace korvel {

// Hands an address to the user's own browser (or whatever the desktop opens
// it with). Injected so that tests can record what would have opened.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the desktop could not start anything for the address.
    virtual bool openUrl(const QUrl& url) = 0;

    // The desktop's handler of addresses, for the whole run.
    static UrlOpener& standard();
};

} // namespace korvel
