/*
 * Checks what the news popover shows for a feed fetched over HTTP from a local fake server. Each
 * test queues a reply, lets the real updates service fetch it, and then looks up the popover's
 * child widgets by object name to compare their texts, colours and number. A popover may be made
 * before or after the fetch: it shows the service's present state at once and follows later
 * changes. Links go to a recording opener, so what a click would open can be compared.
 */
#include "FakeHttpServer.h"
#include "RecordingUrlOpener.h"
#include "TempSettings.h"
#include "WaitUntil.h"

#include "services/UpdatesService.h"
#include "ui/CapsuleLabel.h"
#include "ui/WhatsNewPopover.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QAbstractButton>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using Content = WhatsNewPopover::Content;

// Builds one feed entry as JSON; entry("n1", "fix") has the title "T n1". The url is put in as raw
// JSON, so an address must bring its own quotes and "null" gives a JSON null, while a null pointer
// leaves the key out.
QByteArray entry(const char* id, const char* type, const char* url = nullptr)
{
    QByteArray json = QByteArray(R"({"id":")") + id + R"(","title":"T )" + id + R"(","body":"B","date":"soon","type":")"
        + type + '"';
    if (url)
        json += QByteArray(R"(,"url":)") + url;
    return json + '}';
}

// Entries keep the order of the list, and latestId is "n1" whichever entries are given.
QByteArray feed(const QList<QByteArray>& entries)
{
    return R"({"latestId":"n1","updates":[)" + entries.join(',') + "]}";
}

// A window's news service against a local feed.
class WhatsNewPopoverTest : public ::testing::Test {
protected:
    // Lets one refresh run to its end with `reply`.
    void refreshWith(const test::FakeHttpServer::Reply& reply)
    {
        // Queued before the refresh, so that the server has its answer ready when the request
        // comes in.
        server.enqueue("GET", "/api/updates", reply);
        // Waiting for the service to be idle is not enough, as it could look idle before the
        // request has arrived; the count must have grown too.
        const qsizetype before = server.requests().size();
        service.refresh();
        ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() > before && !service.isLoading(); }));
    }

    // Finds labels at any depth under the popover; a name that no label has gives an empty list,
    // which the tests use to show that a sentence is absent.
    static QStringList texts(const WhatsNewPopover& popover, const char* name)
    {
        QStringList result;
        for (const QLabel* label : popover.findChildren<QLabel*>(QString::fromLatin1(name)))
            result.append(label->text());
        return result;
    }

    test::FakeHttpServer server;
    test::TempSettings settings;
    QNetworkAccessManager network;
    // Built from the network, the settings and the server's address, so it has to come after all
    // three.
    UpdatesService service{network, settings.preferences(), server.url(QStringLiteral("/"))};
    test::RecordingUrlOpener recordOpen;
};

TEST_F(WhatsNewPopoverTest, ContentFollowsTheServiceLiveWhileOpen)
{
    WhatsNewPopover popover(service, recordOpen);
    // Nothing fetched yet and nothing loading: the empty sentence.
    EXPECT_EQ(popover.content(), Content::empty);
    EXPECT_EQ(texts(popover, "emptySentence"), QStringList{"No updates yet"});

    // The reply is held back at the server, which keeps the service loading long enough for that
    // state to be seen.
    server.enqueue("GET", "/api/updates", test::FakeHttpServer::hold(test::FakeHttpServer::json(200, feed({entry("n1", "fix")}))));
    service.refresh();
    EXPECT_EQ(popover.content(), Content::loading);
    // The request must have reached the server before the release, or there would be no held reply
    // to let go.
    ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 1; }));
    server.releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return popover.content() == Content::list; }));
    EXPECT_EQ(texts(popover, "title"), QStringList{"T n1"});

    // A later failure keeps the entries in view, without a sentence.
    refreshWith(test::FakeHttpServer::json(500, "{}"));
    // The service does report the failure; the popover still prefers the entries it has.
    EXPECT_TRUE(service.loadError());
    EXPECT_EQ(popover.content(), Content::list);
    EXPECT_TRUE(texts(popover, "emptySentence").isEmpty());
}

TEST_F(WhatsNewPopoverTest, AFailureWithoutEntriesSaysSo)
{
    // The body holds a proper entry on purpose: the 404 status alone must make this a failure. The
    // popover is made afterwards and has to find the error already there.
    refreshWith(test::FakeHttpServer::json(404, feed({entry("n1", "fix")})));
    WhatsNewPopover popover(service, recordOpen);
    EXPECT_EQ(popover.content(), Content::empty);
    EXPECT_EQ(texts(popover, "emptySentence"), QStringList{"Couldn't load updates"});
}

TEST_F(WhatsNewPopoverTest, RowsBadgesAndDividers)
{
    // Types are matched with their case: "feature" gives NEW, but "Feature" gets the general NEWS
    // badge, just as the unknown "release" does.
    refreshWith(test::FakeHttpServer::json(
        200, feed({entry("a", "feature"), entry("b", "fix"), entry("c", "Feature"), entry("d", "release")})));
    WhatsNewPopover popover(service, recordOpen);
    EXPECT_EQ(texts(popover, "typeBadge"), (QStringList{"NEW", "FIX", "NEWS", "NEWS"}));
    QList<QColor> fills;
    for (const CapsuleLabel* badge : popover.findChildren<CapsuleLabel*>(QStringLiteral("typeBadge")))
        fills.append(badge->fill());
    EXPECT_EQ(fills, (QList<QColor>{Color::themeAccent().current(), Color::themeSuccess().current(),
                                    Color::themeTextMuted().current(), Color::themeTextMuted().current()}));
    EXPECT_EQ(texts(popover, "date"), (QStringList{"soon", "soon", "soon", "soon"}));
    const QWidget* list = popover.findChild<QWidget*>(QStringLiteral("list"));
    ASSERT_NE(list, nullptr);
    // Dividers stand between rows only, so four entries have three and the single entry below has
    // none.
    EXPECT_EQ(list->findChildren<QWidget*>(QStringLiteral("divider")).size(), 3);
    EXPECT_LE(popover.sizeHint().height(), 420);
    EXPECT_EQ(popover.width(), 320);

    refreshWith(test::FakeHttpServer::json(200, feed({entry("only", "fix")})));
    // Looked up again after the refresh, so the check does not depend on the earlier list widget
    // still being there.
    const QWidget* single = popover.findChild<QWidget*>(QStringLiteral("list"));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->findChildren<QWidget*>(QStringLiteral("divider")).size(), 0);
}

TEST_F(WhatsNewPopoverTest, LearnMoreOnlyForWebAddresses)
{
    struct Case {
        std::optional<QString> url;
        bool linked;
    };
    // A link needs http or https in either case, a valid address and a host: "https:no-host" has
    // the scheme but fails for want of a host.
    const Case cases[] = {
        {QStringLiteral("https://korvel.test/news/1"), true},
        {QStringLiteral("http://korvel.test/news/1"), true},
        {QStringLiteral("HTTPS://korvel.test/x"), true},
        {std::nullopt, false},
        {QStringLiteral(""), false},
        {QStringLiteral("https://exa mple.com/%zz"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("smb://host/share"), false},
        {QStringLiteral("korvel://open?id=1"), false},
        {QStringLiteral("https:no-host"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WhatsNewPopover::learnMoreUrl(c.url).has_value(), c.linked) << c.url.value_or("(none)").toStdString();

    // Of a web address, a JSON null and a file address, only the first may get a link, so one
    // button is expected for three rows.
    refreshWith(test::FakeHttpServer::json(
        200, feed({entry("a", "fix", R"("https://korvel.test/a")"), entry("b", "fix", "null"),
                   entry("c", "fix", R"("file:///tmp/x")")})));
    WhatsNewPopover popover(service, recordOpen);
    const QList<QAbstractButton*> links = popover.findChildren<QAbstractButton*>(QStringLiteral("learnMore"));
    // Stops the test here if the count is wrong, because first() must not be called on an empty
    // list.
    ASSERT_EQ(links.size(), 1);
    links.first()->click();
    EXPECT_EQ(recordOpen.opened, QList<QUrl>{QUrl(QStringLiteral("https://korvel.test/a"))});
}

TEST_F(WhatsNewPopoverTest, FeedTextIsShownLiterally)
{
    // This feed is written out by hand to carry markup in the title and body; it also does without
    // latestId.
    refreshWith(test::FakeHttpServer::json(
        200, R"({"updates":[{"id":"x","title":"<b>bold</b>","body":"<img src=x>","date":"d","type":"fix"}]})"));
    WhatsNewPopover popover(service, recordOpen);
    // Covers the popover's labels under any name. The format is what matters, since text() returns
    // the markup unchanged even from a label that would draw it as bold.
    for (const QLabel* label : popover.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_EQ(texts(popover, "title"), QStringList{"<b>bold</b>"});
}

} // namespace
} // namespace korvel
