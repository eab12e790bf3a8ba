#pragma once

#include "platform/UrlOpener.h"
#include "ui/Popover.h"

#include <QUrl>
#include <optional>

class QVBoxLayout;

namespace korvel {

class UpdatesService;
struct UpdateItem;

// The news popover under the title bar's bell: a heading over a spinner,
// the entries, or a sentence that there is nothing to show. It follows the
// service live while open and never fetches or marks anything itself.
class WhatsNewPopover : public Popover {
    Q_OBJECT
public:
    enum class Content { loading, empty, list };

    // `opener` opens an entry's "Learn more" address in the browser.
    WhatsNewPopover(UpdatesService& service, UrlOpener& opener = UrlOpener::standard(), QWidget* parent = nullptr);

    Content content() const { return m_content; }

    // The address behind "Learn more": only a well-formed http or https
    // address, since the feed comes from outside and other schemes could
    // open local files or programs.
    static std::optional<QUrl> learnMoreUrl(const std::optional<QString>& url);

private:
    void rebuild();
    QWidget* loadingState();
    QWidget* emptyState();
    QWidget* list();
    QWidget* updateRow(const UpdateItem& item);
    QWidget* typeBadge(const QString& type);

    UpdatesService& m_service;
    UrlOpener& m_opener;
    QVBoxLayout* m_layout;
    QWidget* m_heading;
    QWidget* m_contentWidget = nullptr;
    Content m_content = Content::loading;
};

} // namespace korvel
