/*
 * Composes the text of a file failure and shows it in a warning box.
 */
#include "ui/FileFailureMessage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace korvel::FileFailureMessage {

namespace {

QString sentence(FileFailure::Action action)
{
    switch (action) {
    case FileFailure::Action::open: return QCoreApplication::translate("FileFailureMessage", "Couldn't open “%1”: %2");
    case FileFailure::Action::save: return QCoreApplication::translate("FileFailureMessage", "Couldn't save “%1”: %2");
    case FileFailure::Action::exportImage:
        return QCoreApplication::translate("FileFailureMessage", "Couldn't export “%1”: %2");
    }
    return {};
}

} // namespace

QString text(const FileFailure& failure)
{
    // A reason that already ends in a full stop is kept as it is; "Disk full" becomes "Disk
    // full.", so the message closes with one either way.
    QString reason = failure.reason;
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    // Both values go in through a single arg call: with two chained calls, a file named
    // "a%2.korvel" would have its own "%2" replaced by the reason.
    return sentence(failure.action).arg(QFileInfo(failure.path).fileName(), reason);
}

QMessageBox* show(QWidget* parent, const FileFailure& failure)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), text(failure), QMessageBox::Ok,
                                parent ? parent->window() : nullptr);
    // File names and reasons come from outside: never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

} // namespace korvel::FileFailureMessage
