#pragma once

#include "editor/FileDialogRequest.h"

#include <QObject>
#include <QString>
#include <optional>

namespace korvel {

// The window's open and save panels. Each call blocks until the user answers.
// A QObject so that a panel queued for later can be bound to its lifetime.
class FileDialogs : public QObject {
public:
    explicit FileDialogs(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // The path chosen in a save panel, or nothing when it was cancelled.
    virtual std::optional<QString> askSaveFile(const FileDialogRequest& request) = 0;
    // The existing file chosen in an open panel, or nothing when it was
    // cancelled.
    virtual std::optional<QString> askOpenFile(const FileDialogRequest& request) = 0;
};

} // namespace korvel
