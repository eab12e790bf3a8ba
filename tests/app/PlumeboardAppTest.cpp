/*
 * Runs the whole application object with real windows, and with test doubles for the updater,
 * browser, server, settings and secret store. It checks what the windows share and what they keep
 * apart: the library, the account and the update item belong to the application, while a scene,
 * its editing state and a pending browser sign-in belong to one window. Most tests open two
 * windows, make one active, send a command or link, and look at which window it reached. Where an
 * effect is deferred, they wait on the event loop or deliver the posted events themselves.
 */
#include "FakeHttpServer.h"
#include "FakeUpdater.h"
#include "RecordingUrlOpener.h"
#include "TempFolder.h"
#include "TempSettings.h"
#include "WaitUntil.h"
#include "account/AISettings.h"
#include "account/AuthManager.h"
#include "account/MemorySecretStore.h"
#include "app/PlumeboardApp.h"
#include "document/DocumentWriter.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "canvas/CanvasView.h"
#include "canvas/InPlaceTextEditor.h"
#include "ui/CheckForUpdatesView.h"
#include "editor/DocumentStore.h"
#include "ui/ContentView.h"
#include "ui/FileMenuCommands.h"
#include "ui/LibraryGrid.h"
#include "ui/Sidebar.h"
#include "ui/FocusedValues.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Stands in for a menu command: adds a rectangle to the focused drawing.
void addRectangleToFocusedScene()
{
    // The focus is looked up when the command runs, not when a window opens, so the command
    // follows whichever window is active at that moment.
    const FocusedValues focused = FocusedValues::current();
    if (!focused.drawingScene)
        return;
    focused.drawingScene->addElement(KorvelElement::newRectangle(QPointF(), QSizeF(10, 10)));
}

class PlumeboardAppTest : public ::testing::Test {
protected:
    void activate(QWidget* window)
    {
        QApplication::setActiveWindow(window);
        // Commands are routed by the active window, so a failed activation would make the checks
        // that follow meaningless.
        ASSERT_EQ(QApplication::activeWindow(), window);
    }

    test::TempSettings settings;
    test::TempFolder library;
    // The application owns the updater through the unique_ptr made below. This pointer only lets
    // tests reach it and is valid while the app lives. The members above the app are built before
    // it and destroyed after it, so its settings and library folder outlast it.
    test::FakeUpdater* updater = new test::FakeUpdater(false);
    PlumeboardApp app{std::unique_ptr<Updater>(updater), settings.preferences(), library.path(),
                      std::make_unique<MemorySecretStore>()};
};

TEST_F(PlumeboardAppTest, CommandsReachOnlyTheActiveWindow)
{
    ContentView* first = app.openWindow();
    ContentView* second = app.openWindow();
    ASSERT_NE(&first->scene(), &second->scene());
    ASSERT_NE(&first->appState(), &second->appState());

    activate(first);
    addRectangleToFocusedScene();
    EXPECT_EQ(first->scene().elements().size(), 1);
    EXPECT_EQ(second->scene().elements().size(), 0);

    // A dialog of the second window still targets the second window.
    QDialog dialog(second);
    // The dialog is on the stack although it has a parent. It is destroyed at the end of the test,
    // before the fixture's app, so the parent never gets to delete it.
    dialog.show();
    activate(&dialog);
    addRectangleToFocusedScene();
    EXPECT_EQ(first->scene().elements().size(), 1);
    EXPECT_EQ(second->scene().elements().size(), 1);
    dialog.close();
}

TEST_F(PlumeboardAppTest, WithoutAnActiveWindowCommandsDoNothing)
{
    ContentView* window = app.openWindow();
    // The window stays open but is no longer active, so being open must not be enough to receive
    // commands.
    QApplication::setActiveWindow(nullptr);
    const FocusedValues focused = FocusedValues::current();
    EXPECT_FALSE(focused.appState);
    EXPECT_FALSE(focused.drawingScene);
    EXPECT_FALSE(focused.history);
    addRectangleToFocusedScene();
    EXPECT_TRUE(window->scene().elements().isEmpty());
}

TEST_F(PlumeboardAppTest, WindowsOpenAtTheirDefaultSizeWithTheUpdateItem)
{
    ContentView* window = app.openWindow();
    EXPECT_EQ(window->size(), QSize(1280, 800));
    EXPECT_EQ(app.windows(), QList<ContentView*>{window});

    // One action belongs to the application and is placed in the window's menus, so its enabled
    // state follows the updater without any window taking part.
    QAction& item = app.checkForUpdatesItem();
    bool inMenus = false;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->menu() && menu->menu()->actions().contains(&item))
            inMenus = true;
    EXPECT_TRUE(inMenus);
    EXPECT_FALSE(item.isEnabled());
    updater->setCanCheckForUpdates(true);
    EXPECT_TRUE(item.isEnabled());
    item.trigger();
    EXPECT_EQ(updater->checks(), 1);

    window->close();
    // Closing only schedules the window's deletion. This delivers the scheduled deletions at once,
    // without running the event loop, and only then is the list of windows empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.windows().isEmpty());
}

// Keys bound by both the Edit menu and the canvas run the menu's command,
// while the in-place text editor keeps the keys it edits with.
TEST_F(PlumeboardAppTest, MenuShortcutsWinOverTheCanvasButNotOverTheTextEditor)
{
    ContentView* window = app.openWindow();
    // Shortcuts and keyboard focus work only in the active window, so this comes before the canvas
    // takes the focus.
    activate(window);
    KorvelElement box = KorvelElement::newRectangle(QPointF(100, 100), QSizeF(50, 50));
    window->scene().addElement(box);
    window->appState().setSelectedElementIds({box.id});
    CanvasView& canvas = window->canvas();
    canvas.setFocus();

    // Sent to the canvas, which has its own binding for this key. The copy's position tells which
    // command ran: 100 + 10 = 110 from the menu, where the canvas would give 120.
    QTest::keyClick(&canvas, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(window->scene().elements().size(), 2);
    EXPECT_EQ(window->scene().elements()[1].x, 110); // the menu's offset; the canvas's is 20

    KorvelElement text = KorvelElement::newText(QPointF(300, 300), "abc");
    window->scene().addElement(text);
    canvas.startTextEditing(text.id);
    QTextEdit* editor = canvas.textView();
    ASSERT_TRUE(editor);
    editor->setFocus();
    // With the cursor behind the "c", Backspace turns "abc" into "ab".
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->toPlainText(), "ab");
    // Index 1 is the copy made above, as the text was added after it. It must not be deleted by a
    // key that was meant for the editor.
    EXPECT_FALSE(window->scene().elements()[1].isDeleted);
}

TEST_F(PlumeboardAppTest, WindowsShareOneLibraryLive)
{
    ContentView* first = app.openWindow();
    ContentView* second = app.openWindow();
    EXPECT_EQ(&first->documents(), &app.documents());
    EXPECT_EQ(&second->documents(), &app.documents());

    first->scene().addElement(KorvelElement::newRectangle(QPointF(), QSizeF(10, 10)));
    // Nothing is saved by hand here: leaving the canvas puts the drawing into the library, as the
    // counts of one below show.
    first->setSelectedNav("All Drawings");
    second->setSelectedNav("Recents");
    EXPECT_EQ(second->sidebar().recentRows().size(), 1);
    EXPECT_EQ(second->libraryGrid().cards().size(), 1);
    EXPECT_EQ(first->libraryGrid().cards().size(), 1);

    // A drawing the first window saves shows in the second at once.
    first->setSelectedNav("Canvas");
    // Starts a separate drawing, so the save adds a second entry instead of updating the first,
    // and the count goes from one to two.
    first->newDrawing();
    first->scene().addElement(KorvelElement::newEllipse(QPointF(), QSizeF(10, 10)));
    first->saveToLibrary();
    EXPECT_EQ(second->libraryGrid().cards().size(), 2);
    EXPECT_EQ(app.documents().documents().size(), 2);
}

TEST_F(PlumeboardAppTest, NewWindowOpensAnotherWindowFromTheFileMenu)
{
    ContentView* window = app.openWindow();
    QAction* newWindow = app.fileCommands().newWindowAction();
    EXPECT_EQ(newWindow->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    // The first menu of the bar is the File menu. Its entries are compared by identity, so the
    // window must show the application's own actions and not copies of them.
    const QList<QAction*> items = window->menuBar()->actions()[0]->menu()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0], app.fileCommands().newDrawingAction());
    EXPECT_EQ(items[1], newWindow);
    newWindow->trigger();
    EXPECT_EQ(app.windows().size(), 2);
}

TEST_F(PlumeboardAppTest, QuittingKeepsEveryWindowsDrawing)
{
    ContentView* first = app.openWindow();
    ContentView* second = app.openWindow();
    app.openWindow(); // empty: adds nothing
    first->scene().addElement(KorvelElement::newRectangle(QPointF(), QSizeF(10, 10)));
    second->scene().addElement(KorvelElement::newEllipse(QPointF(), QSizeF(10, 10)));
    app.closeWindows();
    // Three windows are closed but only two hold a drawing, so two entries are expected.
    EXPECT_EQ(app.documents().documents().size(), 2);
    // A closed window can still be listed until its deletion is carried out, so what counts is
    // that none is visible.
    for (ContentView* window : app.windows())
        EXPECT_FALSE(window->isVisible());
}

// Every window stands on the application's one account ground: a stored
// sign-in comes back in each window as it is shown, and a sign-out in one
// window reaches them all.
TEST(PlumeboardAppAccount, WindowsShareTheStoredSignInAndItsSignOut)
{
    // Built by hand instead of through the fixture, because the secrets must be stored before the
    // application and its windows exist.
    test::TempSettings settings;
    auto secrets = std::make_unique<MemorySecretStore>();
    secrets->set(QStringLiteral("id"), QStringLiteral("cognito_id_token"));
    secrets->set(QStringLiteral("refresh"), QStringLiteral("cognito_refresh_token"));
    // Far enough ahead that the restore takes the token as it is and needs no refresh.
    secrets->set(QStringLiteral("4102444800.0"), QStringLiteral("cognito_token_expiry")); // 2100
    secrets->set(QStringLiteral("ann@example.com"), QStringLiteral("cognito_email"));
    // Taken before the store is moved into the application. The move hands over ownership but
    // leaves the object where it is, so the reference stays valid while the app lives.
    MemorySecretStore& stored = *secrets;
    test::TempFolder library;
    PlumeboardApp app(std::make_unique<test::FakeUpdater>(false), settings.preferences(), library.path(),
                      std::move(secrets));

    ContentView* first = app.openWindow();
    ContentView* second = app.openWindow();
    for (ContentView* window : {first, second}) {
        // The stored sign-in comes back once the shown window's tasks run.
        EXPECT_TRUE(test::waitUntil([window] { return window->appState().auth().isSignedIn(); }));
        EXPECT_EQ(window->appState().auth().email(), QStringLiteral("ann@example.com"));
    }
    // The same object, not an equal one: the window's session uses the network access of the
    // application's account.
    EXPECT_EQ(&first->appState().auth().session().network(), &app.account().network());

    first->appState().auth().signOut();
    // Checked without waiting, so the sign-out must have reached the other window by the time
    // signOut returns.
    EXPECT_FALSE(second->appState().auth().isSignedIn());
    EXPECT_FALSE(second->appState().auth().idToken().has_value());
    EXPECT_EQ(stored.size(), 0);
}

TEST_F(PlumeboardAppTest, ASignInCallbackReachesOnlyTheWindowThatStartedItAndBringsItForward)
{
    test::RecordingUrlOpener browser;
    app.account().setUrlOpener(browser);
    settings.preferences().setValue(QStringLiteral("cognito_app_client_id"), QStringLiteral("client"));
    settings.preferences().setValue(QStringLiteral("cognito_hosted_ui_domain"), QStringLiteral("https://auth.example.com"));
    ContentView* first = app.openWindow();
    ContentView* second = app.openWindow();
    AuthManager& waiting = second->appState().auth();
    waiting.signInWithGoogle();
    ASSERT_EQ(browser.opened.size(), 1);
    // Read out of the link that was opened, since an OAuth server sends the same state back in its
    // callback.
    const QString state = QUrlQuery(browser.opened.first()).queryItemValue(QStringLiteral("state"));
    // The other window is made active so that routing by the active window would pick the wrong
    // one, and so that coming forward can be seen at the end.
    activate(first);

    // A link that no sign-in is waiting for changes nothing anywhere.
    app.openLink(QStringLiteral("korvel://auth/callback?error=x&state=forged"));
    EXPECT_TRUE(waiting.isBrowserSignInPending());
    EXPECT_EQ(QApplication::activeWindow(), first);

    app.openLink(QStringLiteral("korvel://auth/callback?error=x&state=") + state);
    EXPECT_FALSE(waiting.isBrowserSignInPending());
    // The state matches, so the sign-in ends, but the link has no code. The message appears in the
    // waiting window alone.
    EXPECT_EQ(waiting.authError(), QStringLiteral("No authorization code returned."));
    EXPECT_EQ(first->appState().auth().authError(), std::nullopt);
    EXPECT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == second; }));
}

TEST_F(PlumeboardAppTest, AnOpenLinkGoesToTheActiveWindowElseTheLastActiveElseANewOne)
{
    test::FakeHttpServer backend;
    ContentView* first = app.openWindow();
    ContentView* second = app.openWindow();
    // Each window gets its own path prefix on the one server, so the target of a request tells
    // which window fetched the drawing.
    first->appState().aiSettings().setBackendBaseURL(backend.url(QStringLiteral("/first")));
    second->appState().aiSettings().setBackendBaseURL(backend.url(QStringLiteral("/second")));
    // An empty drawing for every link, so that no failure opens a popover.
    for (const char* path : {"/first/api/share/a/raw", "/second/api/share/b/raw", "/second/api/share/c/raw"})
        backend.enqueue("GET", path, test::FakeHttpServer::json(200, *DocumentWriter::write(KorvelFile())));
    // Waits for the request with this number and returns its target. If none came at all it
    // returns an empty text, since last() needs a list with something in it.
    const auto lastRequest = [&](qsizetype count) {
        EXPECT_TRUE(test::waitUntil([&] { return backend.requests().size() == count; }));
        return backend.requests().isEmpty() ? QByteArray() : backend.requests().last().target;
    };

    // The second window is active first and then loses that place, so both have been used and only
    // the first is active when the link comes.
    activate(second);
    activate(first);
    app.openLink(QStringLiteral("korvel://open?id=a"));
    EXPECT_EQ(lastRequest(1), "/first/api/share/a/raw");

    // A sheet of the second window counts as the second window.
    auto* sheet = new QDialog(second);
    // The sheet is on the heap and deletes itself when it is closed below.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->show();
    activate(sheet);
    app.openLink(QStringLiteral("korvel://open?id=b"));
    EXPECT_EQ(lastRequest(2), "/second/api/share/b/raw");
    sheet->close();

    // With no drawing window active, the one used last takes it and comes forward.
    activate(first);
    // Activated last of the two, which makes this window the one to fall back on.
    activate(second);
    // A plain widget and no drawing window, so activating it leaves the application without an
    // active drawing window.
    QWidget elsewhere;
    elsewhere.show();
    activate(&elsewhere);
    app.openLink(QStringLiteral("korvel://open?id=c"));
    EXPECT_EQ(lastRequest(3), "/second/api/share/c/raw");
    EXPECT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == second; }));

    // A link the window does not take is still no reason to send anything.
    app.openLink(QStringLiteral("korvel://OPEN?id=d"));
    // Gives a request that was wrongly started the chance to arrive before the count is checked.
    // It must stay at the three made above.
    QCoreApplication::processEvents();
    EXPECT_EQ(backend.requests().size(), 3);

    for (ContentView* window : app.windows())
        window->close();
    // Closed windows leave the list only once their deletion has run, and a link sent before that
    // could still find one.
    ASSERT_TRUE(test::waitUntil([&] { return app.windows().isEmpty(); }));
    // No window is left to take the link, so a new one has to be opened for it and shown. Without
    // an id there is no drawing to name.
    app.openLink(QStringLiteral("korvel://open"));
    ASSERT_EQ(app.windows().size(), 1);
    EXPECT_TRUE(app.windows().first()->isVisible());
}

} // namespace
} // namespace korvel
