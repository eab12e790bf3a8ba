/*
 * Checks how UrlRouter instances that share a socket name settle their roles: the first to start
 * becomes Primary, a later one passes its link or a request to come forward to it and is
 * Forwarded, and one with an empty name is Alone. Both ends live in one process here, so the tests
 * let the event loop run, through waitUntil or QSignalSpy::wait, before they count signals. The
 * spies are attached before anything is sent. The last test covers how a link is picked from the
 * command line.
 */
#include "QtPrinters.h"
#include "WaitUntil.h"
#include "platform/UrlRouter.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace korvel {
namespace {

// Generous: only a machine that has stalled comes near it.
constexpr int kDeliveryWaitMs = 10000;

class UrlRouterTest : public ::testing::Test {
protected:
    // A full path inside the test's own temporary folder, so tests cannot meet each other's
    // sockets or that of a running program.
    QString serverName() const { return m_dir.filePath(QStringLiteral("korvel.socket")); }

private:
    QTemporaryDir m_dir;
};

TEST_F(UrlRouterTest, ALaterInstanceForwardsItsLinkToTheRunningOneAsWritten)
{
    UrlRouter first(serverName());
    ASSERT_EQ(first.start(std::nullopt), UrlRouter::Role::Primary);
    QSignalSpy links(&first, &UrlRouter::linkReceived);
    QSignalSpy raises(&first, &UrlRouter::raiseRequested);

    // The letter case of the scheme and host arrives as it was given.
    const QStringList sent = {QStringLiteral("korvel://open?id=a%20b&x=1"), QStringLiteral("Korvel://OPEN?id=é")};
    for (const QString& link : sent) {
        UrlRouter later(serverName());
        EXPECT_EQ(later.start(link), UrlRouter::Role::Forwarded);
        // The two links differ, so indexOf gives 0 and then 1, and the spy must hold 1 and then 2
        // signals.
        ASSERT_TRUE(test::waitUntil([&] { return links.count() == sent.indexOf(link) + 1; }));
        EXPECT_EQ(links.last().at(0).toString(), link);
    }
    EXPECT_EQ(raises.count(), 0);
}

TEST_F(UrlRouterTest, ALaterInstanceWithoutALinkAsksTheRunningOneToComeForward)
{
    UrlRouter first(serverName());
    ASSERT_EQ(first.start(std::nullopt), UrlRouter::Role::Primary);
    QSignalSpy links(&first, &UrlRouter::linkReceived);
    QSignalSpy raises(&first, &UrlRouter::raiseRequested);

    UrlRouter second(serverName());
    EXPECT_EQ(second.start(std::nullopt), UrlRouter::Role::Forwarded);

    // QSignalSpy::wait only notices signals emitted after it begins, so the request has to be
    // delivered by the event loop and not already during second.start.
    ASSERT_TRUE(raises.wait(kDeliveryWaitMs));
    EXPECT_EQ(raises.count(), 1);
    EXPECT_EQ(links.count(), 0);
}

TEST_F(UrlRouterTest, MessagesThatAreNotOurLinksAreIgnored)
{
    UrlRouter router(serverName());
    ASSERT_EQ(router.start(std::nullopt), UrlRouter::Role::Primary);
    QSignalSpy links(&router, &UrlRouter::linkReceived);
    QSignalSpy raises(&router, &UrlRouter::raiseRequested);

    // Two links of other schemes, one of ours with spaces in it, an unknown word, and 71680 bytes
    // without a line end.
    const QByteArray hostile[] = {
        "link https://example.com/steal\n",
        "link file:///etc/passwd\n",
        "link korvel://open?id=1 and more\n",
        "shutdown\n",
        QByteArray(70 * 1024, 'x'),
    };
    for (const QByteArray& message : hostile) {
        // A bare socket, so the messages go out without passing through the sending side of
        // UrlRouter.
        QLocalSocket socket;
        socket.connectToServer(serverName());
        ASSERT_TRUE(socket.waitForConnected(kDeliveryWaitMs));
        socket.write(message);
        socket.waitForBytesWritten(kDeliveryWaitMs);
        socket.disconnectFromServer();
    }
    // A proper link after them still arrives, and is the only one.
    UrlRouter later(serverName());
    ASSERT_EQ(later.start(QStringLiteral("korvel://auth/callback?code=1")), UrlRouter::Role::Forwarded);
    ASSERT_TRUE(links.wait(kDeliveryWaitMs));
    EXPECT_EQ(links.count(), 1);
    // The first signal received, so a link let through from an earlier message would show up here.
    EXPECT_EQ(links.at(0).at(0).toString(), QStringLiteral("korvel://auth/callback?code=1"));
    EXPECT_EQ(raises.count(), 0);
}

TEST_F(UrlRouterTest, ASocketLeftByAnEndedRunDoesNotBlockTheNextStart)
{
    // A plain file takes the place of the socket: the path is occupied but nobody listens there.
    QFile leftover(serverName());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    UrlRouter router(serverName());
    EXPECT_EQ(router.start(std::nullopt), UrlRouter::Role::Primary);
}

TEST_F(UrlRouterTest, TheNameIsFreeAgainOnceTheRunningInstanceEnds)
{
    {
        // The inner scope ends this router before the next one starts; with both alive the second
        // would be Forwarded.
        UrlRouter first(serverName());
        ASSERT_EQ(first.start(std::nullopt), UrlRouter::Role::Primary);
    }
    UrlRouter next(serverName());
    EXPECT_EQ(next.start(std::nullopt), UrlRouter::Role::Primary);
}

TEST_F(UrlRouterTest, OnlyTheUserCanReachTheSocket)
{
    UrlRouter router(serverName());
    ASSERT_EQ(router.start(std::nullopt), UrlRouter::Role::Primary);
    // Read after start, since the socket file has to exist. The owner's own bits are left out of
    // the comparison.
    const QFile::Permissions perms = QFileInfo(serverName()).permissions();
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(perms & others, QFile::Permissions());
}

TEST(UrlRouterName, LivesInAFolderOfTheUserThatNoOneElseCanEnter)
{
    const QString name = UrlRouter::standardServerName();
    ASSERT_FALSE(name.isEmpty());
    // Without rights on the folder, other users cannot get to the socket whatever the socket's own
    // permissions are.
    const QFileInfo folder(QFileInfo(name).absolutePath());
    EXPECT_EQ(folder.ownerId(), ::getuid());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(folder.permissions() & others, QFile::Permissions());
}

TEST(UrlRouterName, AnEmptyNameRunsAlone)
{
    // Braces are needed: with parentheses this line would declare a function.
    UrlRouter router{QString()};
    EXPECT_EQ(router.start(QStringLiteral("korvel://open?id=1")), UrlRouter::Role::Alone);
}

TEST(UrlRouterArguments, PicksTheFirstKorvelLinkAfterTheProgram)
{
    struct Case {
        QStringList arguments;
        std::optional<QString> expected;
    };
    // The program's own name is skipped even when it looks like a link. The scheme matches in any
    // letter case and the link comes back as written. A space or line break rules a link out;
    // messages end at a line break, so the last case could otherwise pass for two.
    const Case cases[] = {
        {{"korvel"}, std::nullopt},
        {{"korvel", "korvel://open?id=42"}, "korvel://open?id=42"},
        {{"korvel", "KORVEL://auth/callback?code=x"}, "KORVEL://auth/callback?code=x"},
        {{"korvel", "--verbose", "https://example.com", "korvel://open?id=7"}, "korvel://open?id=7"},
        {{"korvel://open?id=1"}, std::nullopt},
        {{"korvel", "/home/user/drawing.korvel"}, std::nullopt},
        {{"korvel", "korvel://open?id=a b"}, std::nullopt},
        {{"korvel", "korvel://open?id=a\nlink korvel://open?id=b"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(UrlRouter::linkFromArguments(c.arguments), c.expected);
    }
}

} // namespace
} // namespace korvel
