#include "platform/FileBytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvel {
namespace {

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7919 + i / 4093) & 0xff);
    return bytes;
}

// A file comes whole and unchanged whatever its size, from where the file
// stands to its end.
TEST(FileBytes, ReadsTheRestOfAFileWhole)
{
    QTemporaryDir folder;
    const struct {
        qsizetype size;
        qint64 skipped;
    } cases[] = {{0, 0}, {1, 0}, {4096, 0}, {4097, 0}, {3 << 20, 0}, {100000, 12345}};
    for (const auto& c : cases) {
        const QByteArray written = pattern(c.size);
        const QString path = folder.filePath(QStringLiteral("file-%1").arg(c.size));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(written), c.size);
        out.close();
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        ASSERT_TRUE(in.seek(c.skipped));
        FileBytes bytes;
        ASSERT_TRUE(bytes.read(in)) << c.size;
        EXPECT_EQ(bytes.bytes(), written.mid(c.skipped)) << c.size;
        // Read again into the same bytes, the earlier ones go.
        ASSERT_TRUE(in.seek(0));
        ASSERT_TRUE(bytes.read(in)) << c.size;
        EXPECT_EQ(bytes.bytes(), written) << c.size;
    }
}

// A file that cannot be read fails, and leaves no bytes behind.
TEST(FileBytes, AFailedReadSaysSoAndKeepsNothing)
{
    QTemporaryDir folder;
    QFile writeOnly(folder.filePath(QStringLiteral("w")));
    ASSERT_TRUE(writeOnly.open(QIODevice::WriteOnly));
    ASSERT_EQ(writeOnly.write(pattern(5000)), 5000);
    ASSERT_TRUE(writeOnly.seek(0));
    FileBytes bytes;
    EXPECT_FALSE(bytes.read(writeOnly));
    EXPECT_TRUE(bytes.bytes().isEmpty());
}

} // namespace
} // namespace korvel
