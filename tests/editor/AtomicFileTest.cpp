#include "FileSizeLimit.h"
#include "TempFolder.h"

#include "editor/AtomicFile.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(AtomicFile, WritesTheWholeFile)
{
    test::TempFolder folder;
    folder.write("plan.korvel", "old");
    const QByteArray bytes(100000, 'x');
    EXPECT_TRUE(AtomicFile::write(folder.filePath("plan.korvel"), bytes).ok());
    EXPECT_EQ(folder.read("plan.korvel"), bytes);
    EXPECT_EQ(folder.entries(), QStringList{"plan.korvel"});
}

// A write that runs out of room, with a payload small enough to sit in the
// file's buffer until the end and one large enough to bypass it, fails with
// a reason and leaves the old file whole.
TEST(AtomicFile, AWriteThatRunsOutOfRoomKeepsTheOldFileAndSaysWhy)
{
    struct Case {
        const char* name;
        qsizetype payload;
        rlim_t limit;
    };
    const Case cases[] = {{"buffered", 2000, 1000}, {"unbuffered", 200000, 100000}};
    for (const Case& c : cases) {
        test::TempFolder folder;
        const QByteArray old(500, 'o');
        folder.write("plan.korvel", old);
        FileResult result = FileResult::success();
        {
            const test::FileSizeLimit limit(c.limit);
            result = AtomicFile::write(folder.filePath("plan.korvel"), QByteArray(c.payload, 'n'));
        }
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_FALSE(result.reason().isEmpty()) << c.name;
        EXPECT_EQ(folder.read("plan.korvel"), old) << c.name;
        EXPECT_EQ(folder.entries(), QStringList{"plan.korvel"}) << c.name << ": no temporary file is left";
    }
}

TEST(AtomicFile, AFolderThatCannotBeWrittenFailsWithAReason)
{
    test::TempFolder folder;
    const FileResult result = AtomicFile::write(folder.filePath("missing/plan.korvel"), "x");
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.reason().isEmpty());
}

} // namespace
} // namespace korvel
