#pragma once

#include "services/ShareService.h"
#include "ui/Popover.h"

#include <QString>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace korvel {

class AccentButton;
class LinkBox;

// The popover under the Share button: the error of the last share or
// shared-link opening, else the new link with a button that copies it, else
// a spinner. It sends nothing itself; the window has already put a new link
// on the clipboard.
class SharePopover : public Popover {
    Q_OBJECT
public:
    enum class Content { error, result, progress };

    SharePopover(const std::optional<ShareService::ShareResult>& result, const std::optional<QString>& error,
                 QWidget* parent = nullptr);

    // Shows the window's new share state at once; the Copied mark stays.
    void setContent(const std::optional<ShareService::ShareResult>& result, const std::optional<QString>& error);

    Content content() const { return m_content; }
    bool copied() const { return m_copied; }
    // Present in their own states only.
    QLabel* errorLabel() const { return m_errorLabel; }
    LinkBox* linkBox() const { return m_linkBox; }
    AccentButton* copyButton() const { return m_copyButton; }

private:
    QWidget* errorState(const QString& error);
    QWidget* resultState(const ShareService::ShareResult& result);
    QWidget* progressState();
    // Replaces the clipboard's contents with the link, as plain text.
    void copy(const QString& url);

    QVBoxLayout* m_layout;
    QWidget* m_state = nullptr;
    Content m_content = Content::progress;
    bool m_copied = false;
    QLabel* m_errorLabel = nullptr;
    LinkBox* m_linkBox = nullptr;
    AccentButton* m_copyButton = nullptr;
};

} // namespace korvel
