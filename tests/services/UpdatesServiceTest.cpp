/*
 * Drives UpdatesService over loopback HTTP against a scripted server and checks the feed, error,
 * loading flag and unseen state it exposes. The fixture's service works on temporary preferences,
 * where the last seen id is stored. Most tests go through refreshWith(), which scripts one reply,
 * starts a refresh and waits for it to finish; the others step through the loading phase or use a
 * closed port.
 */
#include "FakeHttpServer.h"
#include "TempSettings.h"
#include "WaitUntil.h"

#include "services/UpdatesService.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::FakeHttpServer;

const QByteArray twoEntries = R"({"latestId":"n2","updates":[
    {"id":"n2","title":"T2","body":"B2","date":"d2","type":"feature","url":"https://korvel.test/2"},
    {"id":"n1","title":"T1","body":"B1","date":"d1","type":"fix"}]})";

class UpdatesServiceTest : public ::testing::Test {
protected:
    // Runs one refresh to its end against `reply`.
    void refreshWith(const FakeHttpServer::Reply& reply)
    {
        // Queued before the refresh, since a route with an empty queue answers 404.
        server.enqueue("GET", "/api/updates", reply);
        // Requests pile up over a test, so the wait compares with the earlier count: a second
        // refresh waits for it to go from 1 to 2.
        const qsizetype before = server.requests().size();
        service.refresh();
        ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() > before && !service.isLoading(); }));
    }

    // Declaration order matters: service is built from the three members above it and is destroyed
    // before them.
    FakeHttpServer server;
    test::TempSettings settings;
    QNetworkAccessManager network;
    UpdatesService service{network, settings.preferences(), server.url(QStringLiteral("/"))};
};

TEST_F(UpdatesServiceTest, ASuccessfulRefreshTakesTheFeed)
{
    QSignalSpy loading(&service, &UpdatesService::isLoadingChanged);
    refreshWith(FakeHttpServer::json(200, twoEntries));
    // One signal when loading starts and one when it ends.
    EXPECT_EQ(loading.size(), 2);
    ASSERT_EQ(service.items().size(), 2);
    EXPECT_EQ(service.items()[0].id, "n2");
    EXPECT_EQ(service.items()[0].url, "https://korvel.test/2");
    EXPECT_EQ(service.items()[1].url, std::nullopt);
    EXPECT_EQ(service.latestId(), "n2");
    EXPECT_EQ(service.loadError(), std::nullopt);

    const FakeHttpServer::Request& request = server.requests().last();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/updates");
    EXPECT_FALSE(request.hasHeader("Authorization"));

    // A reply without latestId drops the one held before.
    refreshWith(FakeHttpServer::json(200, R"({"updates":[]})"));
    EXPECT_TRUE(service.items().isEmpty());
    EXPECT_EQ(service.latestId(), std::nullopt);
    EXPECT_FALSE(service.hasUnseen());
}

TEST_F(UpdatesServiceTest, AFailedRefreshKeepsThePreviousFeed)
{
    // The 404 and 500 replies carry a valid feed, so their status alone has to refuse them. 204
    // counts as a failure too, and so does an entry without its type. The padded body is 1,048,588
    // bytes long.
    const FakeHttpServer::Reply failures[] = {
        FakeHttpServer::json(204, ""),
        FakeHttpServer::json(404, twoEntries),
        FakeHttpServer::json(500, twoEntries),
        FakeHttpServer::json(200, R"({"updates":null,"latestId":"x"})"),
        FakeHttpServer::json(200, R"({"updates":[{"id":"x","title":"t","body":"b","date":"d"}]})"),
        FakeHttpServer::json(200, "[" + QByteArray(1024 * 1024 + 10, ' ') + "]"),
        FakeHttpServer::drop(),
    };
    // Loaded once, before the loop: each failure must leave this same feed in place, also after
    // the failures before it.
    refreshWith(FakeHttpServer::json(200, twoEntries));
    for (const FakeHttpServer::Reply& failure : failures) {
        SCOPED_TRACE(failure.status);
        refreshWith(failure);
        EXPECT_TRUE(service.loadError().has_value());
        EXPECT_FALSE(service.loadError()->isEmpty());
        EXPECT_EQ(service.items().size(), 2);
        EXPECT_EQ(service.latestId(), "n2");
    }
}

TEST_F(UpdatesServiceTest, ANewRefreshClearsTheErrorBeforeItsReply)
{
    refreshWith(FakeHttpServer::json(500, ""));
    ASSERT_TRUE(service.loadError());
    // Holding the reply keeps the request in flight, so the state in between can be checked.
    server.enqueue("GET", "/api/updates", FakeHttpServer::hold(FakeHttpServer::json(200, twoEntries)));
    service.refresh();
    // No waiting comes before these two checks: refresh() itself must set the flag and clear the
    // error.
    EXPECT_TRUE(service.isLoading());
    EXPECT_EQ(service.loadError(), std::nullopt);
    // releaseHeld() sends only what is already held, so the request has to arrive first; released
    // too early, the reply would stay held.
    ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 1; }));
    server.releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !service.isLoading(); }));
    EXPECT_EQ(service.latestId(), "n2");
}

TEST_F(UpdatesServiceTest, AnUnreachableServerIsAFailure)
{
    // The fixture's service points at the running server, so this needs one of its own.
    UpdatesService offline(network, settings.preferences(), FakeHttpServer::closedPortUrl());
    offline.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return !offline.isLoading(); }));
    EXPECT_TRUE(offline.loadError().has_value());
}

TEST_F(UpdatesServiceTest, UnseenNewsAndMarkingItSeen)
{
    // latestId is spliced in as raw JSON, so a string brings its own quotes and null can be passed
    // as well.
    const auto feedWith = [](const char* latestId) {
        return FakeHttpServer::json(200, QByteArray(R"({"updates":[],"latestId":)") + latestId + "}");
    };
    EXPECT_FALSE(service.hasUnseen());
    // Before the first feed there is no id to mark, and the key must not even be created.
    service.markSeen();
    EXPECT_FALSE(settings.preferences().contains(QStringLiteral("updates_last_seen_id")));

    refreshWith(feedWith(R"("v1")"));
    EXPECT_TRUE(service.hasUnseen());
    service.markSeen();
    EXPECT_FALSE(service.hasUnseen());
    EXPECT_EQ(settings.preferences().stringValue(QStringLiteral("updates_last_seen_id")), "v1");

    // Differs from the stored v1 only in case, which is enough to count as unseen.
    refreshWith(feedWith(R"("V1")"));
    EXPECT_TRUE(service.hasUnseen());
    refreshWith(feedWith(R"("v2")"));
    EXPECT_TRUE(service.hasUnseen());

    // Without a latest id there is nothing unseen and nothing to store.
    refreshWith(feedWith("null"));
    EXPECT_FALSE(service.hasUnseen());
    service.markSeen();
    EXPECT_EQ(settings.preferences().stringValue(QStringLiteral("updates_last_seen_id")), "v1");
}

} // namespace
} // namespace korvel
