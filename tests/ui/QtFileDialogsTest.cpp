/*
 * Answers real file dialogs from code and checks the path that comes back. Asking for a file
 * blocks in the dialog's own event loop, so each test first schedules its answer and then asks;
 * the answer runs inside that loop and closes the dialog, which lets the call return.
 */
#include "ui/QtFileDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Runs `answer` on the panel once it is up, from inside its own event loop.
void whenThePanelIsUp(std::function<void(QFileDialog&)> answer)
{
    // A zero timer fires only once an event loop runs, which here is the dialog's. The answer is
    // captured by value because this function has returned by then.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

class QtFileDialogsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QWidget window;
    QtFileDialogs* dialogs = new QtFileDialogs(&window);
};

TEST_F(QtFileDialogsTest, ASavedNameWithoutExtensionGetsTheDefaultOne)
{
    // Only compared with null at the end, to prove that the answer ran.
    QFileDialog* shown = nullptr;
    whenThePanelIsUp([&](QFileDialog& dialog) {
        shown = &dialog;
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), FileDialogRequest::savePNG("drawing.png").nameFilters);
        dialog.selectFile(dir.filePath("plan"));
        // Through QDialog, where accept() is public; the panel's own override runs.
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(dialogs->askSaveFile(FileDialogRequest::savePNG("drawing.png")), dir.filePath("plan.png"));
    EXPECT_NE(shown, nullptr);
}

TEST_F(QtFileDialogsTest, CancelGivesNothing)
{
    whenThePanelIsUp([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogs->askSaveFile(FileDialogRequest::saveDocument("Untitled.korvel")));
    whenThePanelIsUp([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogs->askOpenFile(FileDialogRequest::openDocument()));
}

TEST_F(QtFileDialogsTest, OpenPanelGivesTheChosenFile)
{
    const QString file = dir.filePath("Plan.korvel");
    // Creates an empty file, since a dialog in ExistingFile mode accepts only a file that is
    // there.
    QFile(file).open(QIODevice::WriteOnly);
    whenThePanelIsUp([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.selectFile(file);
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(dialogs->askOpenFile(FileDialogRequest::openDocument()), file);
}

} // namespace
} // namespace korvel
