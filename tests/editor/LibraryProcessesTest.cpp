#include "TempFolder.h"

#include "editor/DocumentStore.h"
#include "platform/Clock.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace korvel {
namespace {

// Two processes saving into one library at the same time keep every entry:
// each read, change and write of the index holds the library's lock file.
TEST(LibraryProcesses, TwoProcessesSavingAtOnceKeepEveryEntry)
{
    constexpr int kEach = 100;
    test::TempFolder folder;
    const QString library = folder.filePath("Documents");
    std::unique_ptr<QProcess> writers[2];
    for (auto& writer : writers) {
        writer = std::make_unique<QProcess>();
        writer->start(QStringLiteral(KORVEL_LIBRARY_WRITER), {library, QString::number(kEach)});
        ASSERT_TRUE(writer->waitForStarted(-1));
    }
    for (auto& writer : writers) {
        while (!writer->canReadLine())
            ASSERT_TRUE(writer->waitForReadyRead(-1)) << "the writer stopped before it was ready";
        ASSERT_EQ(writer->readLine().trimmed(), "ready");
    }
    // Both are let go before either is waited for.
    for (auto& writer : writers) {
        writer->write("go\n");
        ASSERT_TRUE(writer->waitForBytesWritten(-1));
    }
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(-1));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().constData();
    }

    const DocumentStore store(library, Clock::system());
    EXPECT_EQ(store.documents().size(), 2 * kEach);
    EXPECT_EQ(QDir(library).entryList({"*.korvel"}).size(), 2 * kEach);
}

} // namespace
} // namespace korvel
