#include "ElementPrinting.h"
#include "FakeAccount.h"
#include "LibraryWindow.h"
#include "TitleBarClicks.h"
#include "WaitUntil.h"
#include "account/AISettings.h"
#include "account/AccountSession.h"
#include "account/AuthManager.h"
#include "account/SecretStore.h"
#include "document/DocumentWriter.h"
#include "document/ImageStore.h"
#include "editor/History.h"
#include "ui/CanvasScreen.h"
#include "ui/LinkBox.h"
#include "ui/LoginSheet.h"
#include "ui/LoginView.h"
#include "ui/SharePopover.h"
#include "ui/TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace korvel {
namespace {

using test::FakeHttpServer;

// A document as another user's program would have written it.
QByteArray sharedDocument(const QList<KorvelElement>& elements, const QString& background, const FileMap& files = {})
{
    // The result of write() is dereferenced unchecked, so the elements passed in must be ones the
    // writer accepts.
    KorvelFile file;
    file.elements = elements;
    file.appState.viewBackgroundColor = background;
    // Without images the field stays unset instead of holding an empty map.
    if (!files.isEmpty())
        file.files = files;
    return *DocumentWriter::write(file);
}

// The window of LibraryWindow, with its backend on a local server.
class ShareFlowTest : public test::LibraryWindow {
protected:
    // The base URL carries "/dev", so the link id s1 is requested as /dev/api/share/s1/raw.
    ShareFlowTest() { window.appState().aiSettings().setBackendBaseURL(backend.url(QStringLiteral("/dev"))); }

    // Signs the window's account in with a token that is good until 2100.
    void signIn()
    {
        // The secrets go into the store of the window's own session, which is the one restore()
        // reads.
        AuthManager& auth = window.appState().auth();
        SecretStore& secrets = auth.session().secrets();
        secrets.set(QStringLiteral("id-token"), QStringLiteral("cognito_id_token"));
        secrets.set(QStringLiteral("refresh"), QStringLiteral("cognito_refresh_token"));
        secrets.set(QStringLiteral("4102444800.0"), QStringLiteral("cognito_token_expiry"));
        bool restored = false;
        auth.restore(&window, [&] { restored = true; });
        // restore() reports through its callback, so the event loop has to run until then. A
        // failed ASSERT in a helper leaves the helper alone; the calling test carries on.
        ASSERT_TRUE(test::waitUntil([&] { return restored; }));
        ASSERT_TRUE(auth.isSignedIn());
    }

    TitleBar& titleBar() const { return *window.canvasScreen().titleBar(); }
    // Shows the window at the application's size, where the title bar has
    // room for all its items.
    void showWindow()
    {
        window.resize(1280, 800);
        window.show();
        // The platform exposes a window some time after show() returns, and the title bar is
        // clicked right after this.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    bool sceneHolds(const QList<KorvelElement>& elements) const { return window.scene().elements() == elements; }

    FakeHttpServer backend;
    // Held as members so that what the server sends and what the scene is compared with are the
    // same elements, ids included.
    const QList<KorvelElement> sharedElements{KorvelElement::newEllipse(QPointF(5, 5), QSizeF(50, 40)),
                                              KorvelElement::newText(QPointF(0, 80), QStringLiteral("shared"))};
    // The map key and the entry's first field carry the same id. It differs from the F1 that a
    // test gives its own drawing, so the two sets of images cannot be mistaken for each other.
    const FileMap sharedFiles{{QStringLiteral("F9"),
                               {QStringLiteral("F9"), QStringLiteral("image/png"),
                                QStringLiteral("data:image/png;base64,iVBORw0KGgo="), 1700000000000.0}}};
};

TEST_F(ShareFlowTest, ALinkSavesTheDrawingToTheLibraryFirstThenShowsTheSharedOne)
{
    const QList<KorvelElement> drawn = draw();
    window.appState().images().setFiles({{QStringLiteral("F1"),
                                          {QStringLiteral("F1"), QStringLiteral("image/png"),
                                           QStringLiteral("data:image/png;base64,iVBORw0KGgo="), 1.0}}});
    window.history().capture(window.scene(), window.appState());
    // Selection, tool and background are all moved away from what is expected after the link, so
    // that each check below proves a real change.
    window.appState().setSelectedElementIds({drawn.first().id});
    window.appState().setActiveTool(ToolType::rectangle);
    window.appState().setCanvasBackground(QStringLiteral("#1e1e1e"));
    // The reply brings its own background and images, which must replace the window's along with
    // the elements.
    backend.enqueue("GET", "/dev/api/share/s1/raw",
                    FakeHttpServer::json(200, sharedDocument(sharedElements, QStringLiteral("#fef3c7"), sharedFiles)));

    QSignalSpy replaced(&window.appState(), &AppState::drawingReplaced);
    window.handleIncomingURL(QStringLiteral("korvel://open?id=s1"));
    // The wait is on the elements, not on the signal, so the count below can tell one replacement
    // from several.
    ASSERT_TRUE(test::waitUntil([&] { return sceneHolds(sharedElements); }));
    EXPECT_EQ(replaced.count(), 1);

    // The drawing it replaced, images included, is a library drawing now.
    ASSERT_EQ(library.store.documents().size(), 1);
    EXPECT_EQ(storedElements(library.store.documents().first().id), drawn);
    // The shared drawing has no library entry yet. If it kept an id, the next save could overwrite
    // the drawing just stored.
    EXPECT_EQ(window.currentDocId(), std::nullopt);
    EXPECT_EQ(window.appState().images().files(), sharedFiles);
    // The selected id belonged to an element that is no longer in the scene.
    EXPECT_TRUE(window.appState().selectedElementIds().isEmpty());
    EXPECT_EQ(window.appState().activeTool(), ToolType::select);
    EXPECT_EQ(window.selectedNav(), "Canvas");
    EXPECT_EQ(window.appState().canvasBackground(), "#fef3c7");
    // The whole replacement is one undo step, so the single undo below brings back all the drawn
    // elements.
    EXPECT_EQ(window.history().undoStack().size(), 1);
    EXPECT_TRUE(window.appState().canUndo());
    // A link that opens well shows no popover; that is kept for failures.
    EXPECT_FALSE(titleBar().showShareSheet());

    window.history().undo(window.scene(), window.appState());
    EXPECT_EQ(window.scene().elements(), drawn);
    // The next library save makes a new entry; the first keeps the old drawing.
    window.setSelectedNav(QStringLiteral("All Drawings"));
    EXPECT_EQ(library.store.documents().size(), 2);
}

TEST_F(ShareFlowTest, AFailedLinkIsToldInThePopoverOnceTheCanvasShowsAndChangesNothing)
{
    const QList<KorvelElement> drawn = draw();
    window.show();
    backend.enqueue("GET", "/dev/api/share/gone/raw", FakeHttpServer::json(404, "{}"));
    window.handleIncomingURL(QStringLiteral("korvel://open?id=gone"));
    ASSERT_TRUE(test::waitUntil([&] { return window.sharePopover() != nullptr; }));
    EXPECT_EQ(window.sharePopover()->errorLabel()->text(), "That shared drawing wasn't found (it may have expired).");
    EXPECT_EQ(window.shareError(), "That shared drawing wasn't found (it may have expired).");
    EXPECT_EQ(window.scene().elements(), drawn);
    EXPECT_TRUE(library.store.documents().isEmpty());
    // Closing must clear the title bar's flag as well. The next wait is for that flag to rise and
    // would end at once if it were still set.
    window.sharePopover()->close();
    EXPECT_FALSE(titleBar().showShareSheet());

    // On a library view the popover waits for the canvas.
    window.setSelectedNav(QStringLiteral("All Drawings"));
    // The link parser accepts ".." as an id, but as a path segment it would climb:
    // /api/share/../raw means /api/raw. It ends in the same message as an unknown id.
    window.handleIncomingURL(QStringLiteral("korvel://open?id=.."));
    ASSERT_TRUE(test::waitUntil([&] { return titleBar().showShareSheet(); }));
    // The flag is already up while the popover does not exist yet; showing the canvas creates it
    // from the flag.
    EXPECT_EQ(window.sharePopover(), nullptr);
    window.setSelectedNav(QStringLiteral("Canvas"));
    // There is no wait here: the popover must exist as soon as the selection returns.
    ASSERT_NE(window.sharePopover(), nullptr);
    EXPECT_TRUE(window.sharePopover()->isVisible());
    EXPECT_EQ(window.sharePopover()->errorLabel()->text(), "That shared drawing wasn't found (it may have expired).");
    // ".." never reached the backend.
    EXPECT_EQ(backend.requests().size(), 1);
    EXPECT_EQ(window.scene().elements(), drawn);
    window.sharePopover()->close();
}

TEST_F(ShareFlowTest, OfTwoLinksTheLaterReplyWins)
{
    const QList<KorvelElement> second{KorvelElement::newRectangle(QPointF(1, 2), QSizeF(3, 4))};
    // Holding the first reply lets the second overtake it.
    backend.enqueue("GET", "/dev/api/share/first/raw",
                    FakeHttpServer::hold(FakeHttpServer::json(200, sharedDocument(sharedElements, "#ffffff"))));
    backend.enqueue("GET", "/dev/api/share/second/raw", FakeHttpServer::json(200, sharedDocument(second, "#ffffff")));

    window.handleIncomingURL(QStringLiteral("korvel://open?id=first"));
    // The second link is handled only once the first request has reached the server, so both are
    // under way together.
    ASSERT_TRUE(test::waitUntil([&] { return backend.heldCount() == 1; }));
    window.handleIncomingURL(QStringLiteral("korvel://open?id=second"));
    ASSERT_TRUE(test::waitUntil([&] { return sceneHolds(second); }));
    // A newer link does not cancel an older one. The first link's reply arrives last, so its
    // drawing ends up on the canvas although its link was opened earlier.
    backend.releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return sceneHolds(sharedElements); }));
    // The replaced shared drawing went to the library on the way.
    EXPECT_TRUE(libraryHolds(second));
}

TEST_F(ShareFlowTest, AReplyForAClosedWindowTouchesNothing)
{
    // A network that outlives the window, as the application's does.
    test::FakeAccount account;
    // This window is on the heap so that it can be destroyed in the middle of a request, while the
    // account, library and server live on.
    auto doomed = std::make_unique<ContentView>(settings.preferences(), library.store, account.session);
    doomed->appState().aiSettings().setBackendBaseURL(backend.url(QStringLiteral("/dev")));
    // The canvas must not be empty. A reply that was still applied would first save this
    // rectangle, and the library check at the end would catch it.
    doomed->scene().setElements({KorvelElement::newRectangle(QPointF(), QSizeF(10, 10))});
    backend.enqueue("GET", "/dev/api/share/s1/raw",
                    FakeHttpServer::hold(FakeHttpServer::json(200, sharedDocument(sharedElements, "#ffffff"))));
    doomed->handleIncomingURL(QStringLiteral("korvel://open?id=s1"));
    ASSERT_TRUE(test::waitUntil([&] { return backend.heldCount() == 1; }));
    doomed.reset();
    backend.releaseHeld();
    // Nothing is expected to happen, so there is no condition to wait for; a fixed number of turns
    // gives the released reply time to arrive.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(library.store.documents().isEmpty());
}

TEST_F(ShareFlowTest, SignedOutTheShareButtonOpensTheSignInSheetAndSendsNothing)
{
    showWindow();
    // A leftover error, which opening the sign-in sheet has to clear.
    window.appState().auth().setAuthError(QStringLiteral("Wrong password"));
    test::clickItem(titleBar(), TitleBar::Item::Share);
    ASSERT_NE(window.shareLoginSheet(), nullptr);
    EXPECT_TRUE(window.shareLoginSheet()->isVisible());
    EXPECT_EQ(window.appState().auth().authError(), std::nullopt);
    EXPECT_TRUE(backend.requests().isEmpty());

    // The button is looked up by its object name, so the login view must keep that name.
    auto* close = window.shareLoginSheet()->loginView().findChild<QAbstractButton*>(QStringLiteral("closeButton"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    // The flag falls with the click itself, while the sheet may need some turns of the event loop
    // to go away.
    EXPECT_FALSE(titleBar().showShareLogin());
    EXPECT_TRUE(test::waitUntil([&] { return window.shareLoginSheet() == nullptr; }));
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(ShareFlowTest, SignedInTheShareButtonSendsOnceAndPutsTheLinkOnTheClipboard)
{
    signIn();
    draw();
    showWindow();
    const QString url = QStringLiteral("https://korvel.example/s/s1");
    backend.enqueue("POST", "/dev/api/share",
                    FakeHttpServer::hold(FakeHttpServer::json(200, R"({"id":"s1","url":"https://korvel.example/s/s1"})")));
    // The clipboard is shared by the whole process; a known text shows that it stays untouched
    // until the reply comes.
    QApplication::clipboard()->setText(QStringLiteral("before"));

    test::clickItem(titleBar(), TitleBar::Item::Share);
    // Sharing is marked as under way by the click itself, before the server has seen the request.
    EXPECT_TRUE(titleBar().isSharing());
    ASSERT_TRUE(test::waitUntil([&] { return backend.heldCount() == 1; }));
    // Both ways of starting a share are tried while the first is held. Each must be ignored, or
    // the count of requests below would exceed one.
    test::clickItem(titleBar(), TitleBar::Item::Share);
    titleBar().startShare();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    backend.releaseHeld();
    // The flag falls on success and on refusal alike, so the second half of the test waits for it
    // too.
    ASSERT_TRUE(test::waitUntil([&] { return !titleBar().isSharing(); }));

    EXPECT_EQ(backend.requests().size(), 1);
    // The id token is the one sent, not the refresh token.
    EXPECT_EQ(backend.requests().first().header("Authorization"), "Bearer id-token");
    EXPECT_EQ(QApplication::clipboard()->text(), url);
    // The parentheses keep the comma between the braces from splitting the macro's arguments.
    EXPECT_EQ(window.shareResult(), (ShareService::ShareResult{QStringLiteral("s1"), url}));
    ASSERT_NE(window.sharePopover(), nullptr);
    EXPECT_TRUE(window.sharePopover()->isVisible());
    EXPECT_EQ(window.sharePopover()->linkBox()->link(), url);
    window.sharePopover()->close();

    // A refusal is told in the popover and leaves the clipboard alone.
    backend.enqueue("POST", "/dev/api/share", FakeHttpServer::json(413, "{}"));
    test::clickItem(titleBar(), TitleBar::Item::Share);
    ASSERT_TRUE(test::waitUntil([&] { return !titleBar().isSharing(); }));
    // The earlier result is dropped, so the old link cannot appear beside the new error.
    EXPECT_EQ(window.shareResult(), std::nullopt);
    ASSERT_NE(window.sharePopover(), nullptr);
    EXPECT_EQ(window.sharePopover()->errorLabel()->text(), "This drawing is too large to share.");
    EXPECT_EQ(QApplication::clipboard()->text(), url);
    window.sharePopover()->close();
}

} // namespace
} // namespace korvel
