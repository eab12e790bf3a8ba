#pragma once

#include "editor/FileFailure.h"

#include <QString>

class QMessageBox;
class QWidget;

namespace korvel {

// The message that tells the user a file operation they asked for failed,
// naming the file and the reason: "Couldn't save “Plan.korvel”: No space
// left on device."
namespace FileFailureMessage {

QString text(const FileFailure& failure);
// Shows the message modal to the window of `parent` and returns at once;
// the box deletes itself when closed.
QMessageBox* show(QWidget* parent, const FileFailure& failure);

} // namespace FileFailureMessage
} // namespace korvel
