#include "FakeUpdater.h"
#include "RecordingUrlOpener.h"
#include "WaitUntil.h"
#include "account/AuthManager.h"
#include "TempSettings.h"
#include "account/MemorySecretStore.h"
#include "app/PlumeboardApp.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "canvas/CanvasView.h"
#include "canvas/InPlaceTextEditor.h"
#include "ui/CheckForUpdatesView.h"
#include "ui/ContentView.h"
#include "ui/FocusedValues.h"

#include <QApplication>
#include <QDialog>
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
        ASSERT_EQ(QApplication::activeWindow(), window);
    }

    test::TempSettings settings;
    test::FakeUpdater* updater = new test::FakeUpdater(false);
    PlumeboardApp app{std::unique_ptr<Updater>(updater), settings.preferences(),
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.windows().isEmpty());
}

// Keys bound by both the Edit menu and the canvas run the menu's command,
// while the in-place text editor keeps the keys it edits with.
TEST_F(PlumeboardAppTest, MenuShortcutsWinOverTheCanvasButNotOverTheTextEditor)
{
    ContentView* window = app.openWindow();
    activate(window);
    KorvelElement box = KorvelElement::newRectangle(QPointF(100, 100), QSizeF(50, 50));
    window->scene().addElement(box);
    window->appState().setSelectedElementIds({box.id});
    CanvasView& canvas = window->canvas();
    canvas.setFocus();

    QTest::keyClick(&canvas, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(window->scene().elements().size(), 2);
    EXPECT_EQ(window->scene().elements()[1].x, 110); // the menu's offset; the canvas's is 20

    KorvelElement text = KorvelElement::newText(QPointF(300, 300), "abc");
    window->scene().addElement(text);
    canvas.startTextEditing(text.id);
    QTextEdit* editor = canvas.textView();
    ASSERT_TRUE(editor);
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->toPlainText(), "ab");
    EXPECT_FALSE(window->scene().elements()[1].isDeleted);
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
    const QString state = QUrlQuery(browser.opened.first()).queryItemValue(QStringLiteral("state"));
    activate(first);

    // A link that no sign-in is waiting for changes nothing anywhere.
    app.openLink(QUrl(QStringLiteral("korvel://auth/callback?error=x&state=forged")));
    EXPECT_TRUE(waiting.isBrowserSignInPending());
    EXPECT_EQ(QApplication::activeWindow(), first);

    app.openLink(QUrl(QStringLiteral("korvel://auth/callback?error=x&state=") + state));
    EXPECT_FALSE(waiting.isBrowserSignInPending());
    EXPECT_EQ(waiting.authError(), QStringLiteral("No authorization code returned."));
    EXPECT_EQ(first->appState().auth().authError(), std::nullopt);
    EXPECT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == second; }));
}

} // namespace
} // namespace korvel
