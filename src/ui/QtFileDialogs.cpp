/*
 * Asks the user for a file through a modal dialog and returns its path, or nothing when the dialog
 * is cancelled. Both ask methods set the dialog's mode, apply the request through offer and then
 * block in run; saving also completes a missing extension.
 */
#include "ui/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvel {

namespace {

std::optional<QString> run(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Both file modes used here allow a single selection, so the first entry is the whole answer.
    return dialog.selectedFiles().first();
}

void offer(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setNameFilters(request.nameFilters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(documents);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(QDir(documents).filePath(request.proposedName));
}

} // namespace

QtFileDialogs::QtFileDialogs(QWidget* window)
    : FileDialogs(window)
    , m_window(window)
{
}

std::optional<QString> QtFileDialogs::askSaveFile(const FileDialogRequest& request)
{
    QFileDialog dialog(m_window);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    offer(dialog, request);
    std::optional<QString> path = run(dialog);
    // With the suffix "txt", "plan" becomes "plan.txt", while "plan.md" stays as typed. An empty
    // default suffix adds nothing, not even the dot.
    if (path && !request.defaultSuffix.isEmpty() && QFileInfo(*path).suffix().isEmpty())
        path->append(QLatin1Char('.') + request.defaultSuffix);
    return path;
}

std::optional<QString> QtFileDialogs::askOpenFile(const FileDialogRequest& request)
{
    QFileDialog dialog(m_window);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    offer(dialog, request);
    return run(dialog);
}

} // namespace korvel
