#pragma once

#include <QString>

namespace korvel {

// A file operation the user asked for that could not be done: what it was,
// the file it was for and why, for the message the window shows.
struct FileFailure {
    enum class Action { open, save, exportImage };

    Action action;
    QString path;
    QString reason;
};

} // namespace korvel
