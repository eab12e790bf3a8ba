#pragma once

#include "editor/FileDialogs.h"

#include <QPointer>
#include <QWidget>

namespace korvel {

// The window's open and save panels as modal file dialogs over the window.
// A name typed into a save panel without an extension gets the default one:
// the platform's own panel on Linux leaves it off.
class QtFileDialogs final : public FileDialogs {
public:
    // The panels open over `window`, which also owns this object.
    explicit QtFileDialogs(QWidget* window);

    std::optional<QString> askSaveFile(const FileDialogRequest& request) override;
    std::optional<QString> askOpenFile(const FileDialogRequest& request) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace korvel
