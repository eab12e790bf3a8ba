/*
 * Passes addresses to Qt's desktop services through one shared opener, built on first use and not
 * owned by callers.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace korvel {

namespace {
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};
} // namespace

UrlOpener& UrlOpener::standard()
{
    static DesktopUrlOpener opener;
    return opener;
}

} // namespace korvel
