/*
 * Checks one browser sign-in attempt, from opening the authorize link to the single finished
 * signal that ends it. A RecordingUrlOpener takes the browser's place and keeps the links it was
 * given. The tests then pass in callback links, cancel, or let the time-out pass, and read the
 * result from a signal spy. Two rules run through them: a session ends once, whatever ends it, and
 * only a callback with the session's own state is accepted.
 */
#include "QtPrinters.h"
#include "RecordingUrlOpener.h"
#include "account/WebAuthSession.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Long enough that the time-out plays no part in the tests that use it.
constexpr int kTenMinutesMs = 10 * 60 * 1000;

const QUrl kAuthorize(QStringLiteral("https://auth.example.com/oauth2/authorize?state=s3cret"));

WebAuthSession::Result resultOf(const QSignalSpy& spy)
{
    // The first index picks the emission and the second its argument. At least one signal must
    // have arrived, so callers check that first.
    return spy.at(0).at(0).value<WebAuthSession::Result>();
}

TEST(WebAuthSession, OnlyTheCallbackWithItsOwnStateEndsItAndOnlyOnce)
{
    test::RecordingUrlOpener opener;
    WebAuthSession session(QStringLiteral("s3cret"), kTenMinutesMs);
    QSignalSpy finished(&session, &WebAuthSession::finished);
    session.start(kAuthorize, opener);
    EXPECT_EQ(opener.opened, QList<QUrl>{kAuthorize});

    // The states differ from "s3cret" in one way each: missing, empty, other letter case, one
    // character short, one too long. The last link has the right state, but as a second "state"
    // item after a wrong one, and a doubled state is refused as a whole.
    const char* ignored[] = {
        "korvel://auth/callback?code=evil",
        "korvel://auth/callback?code=evil&state=",
        "korvel://auth/callback?code=evil&state=S3CRET",
        "korvel://auth/callback?code=evil&state=s3cre",
        "korvel://auth/callback?code=evil&state=s3cret2",
        "korvel://auth/callback?code=evil&state=other&state=s3cret",
    };
    for (const char* link : ignored) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(session.handleCallback(QUrl(QString::fromLatin1(link))));
        // A refused link must not use up the session, or the genuine callback below would come too
        // late.
        EXPECT_TRUE(session.isPending());
    }
    EXPECT_EQ(finished.count(), 0);

    EXPECT_TRUE(session.handleCallback(QUrl(QStringLiteral("korvel://auth/callback?code=good&state=s3cret"))));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(resultOf(finished).outcome, WebAuthSession::Outcome::Code);
    EXPECT_EQ(resultOf(finished).code, QStringLiteral("good"));
    EXPECT_FALSE(session.isPending());

    // Used once: a replay of the same link is no longer ours.
    EXPECT_FALSE(session.handleCallback(QUrl(QStringLiteral("korvel://auth/callback?code=good&state=s3cret"))));
    EXPECT_EQ(finished.count(), 1);
}

TEST(WebAuthSession, EndsOnceWhateverEndsIt)
{
    struct Case {
        const char* name;
        bool browserStarts;
        std::function<void(WebAuthSession&)> act;
        WebAuthSession::Outcome outcome;
        QString message;
    };
    const auto callback = [](const char* link) {
        // The inner lambda copies the pointer, which stays valid because the links are string
        // literals.
        return [link](WebAuthSession& s) { s.handleCallback(QUrl(QString::fromLatin1(link))); };
    };
    const Case cases[] = {
        {"error items only", true, callback("korvel://auth/callback?state=s3cret&error=access_denied"),
         WebAuthSession::Outcome::NoCode, {}},
        {"code without value", true, callback("korvel://auth/callback?state=s3cret&code"),
         WebAuthSession::Outcome::NoCode, {}},
        {"cancelled", true, [](WebAuthSession& s) { s.cancel(); }, WebAuthSession::Outcome::Canceled, {}},
        {"no browser", false, [](WebAuthSession&) {}, WebAuthSession::Outcome::Failed,
         QStringLiteral("Couldn't open the browser for Google sign-in.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingUrlOpener opener;
        // When false, the opener reports failure and the session ends inside start, so that row's
        // own action does nothing.
        opener.succeeds = c.browserStarts;
        WebAuthSession session(QStringLiteral("s3cret"), kTenMinutesMs);
        QSignalSpy finished(&session, &WebAuthSession::finished);
        session.start(kAuthorize, opener);
        c.act(session);
        // Each session has already ended here. A second end would emit again and break the count
        // of one.
        session.cancel();
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(resultOf(finished).outcome, c.outcome);
        EXPECT_EQ(resultOf(finished).message, c.message);
        EXPECT_FALSE(session.isPending());
    }
}

TEST(WebAuthSession, GivesUpAsCancelledWhenTheTimeOutPasses)
{
    test::RecordingUrlOpener opener;
    WebAuthSession session(QStringLiteral("s3cret"), 0);
    QSignalSpy finished(&session, &WebAuthSession::finished);
    session.start(kAuthorize, opener);
    // Generous: only a stalled machine comes near it.
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(resultOf(finished).outcome, WebAuthSession::Outcome::Canceled);
    // The state is right, but the session is over, so a late callback is turned away.
    EXPECT_FALSE(session.handleCallback(QUrl(QStringLiteral("korvel://auth/callback?code=late&state=s3cret"))));
}

} // namespace
} // namespace korvel
