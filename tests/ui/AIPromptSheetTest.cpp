/*
 * Drives the AI prompt sheet through its keys, buttons and outcomes, with scripted features in
 * place of a real generator. A prompt goes from the editor through the sheet to the
 * AIGenerationController, which records it in the scripted features; the test then calls answer to
 * deliver elements or an error. The sheet also follows the AppState, whose sign-in state picks the
 * login or the prompt panel and whose AI settings feed the usage line. Sheets opened by the
 * fixture delete themselves after closing, but only once deferred deletions are processed, so
 * tests flush these before expecting a null pointer. The last test drives the same sheet through
 * the flag in a ContentView's AppState.
 */
#include "FakeClock.h"
#include "ScriptedAIFeatures.h"
#include "TempLibrary.h"
#include "TempSettings.h"

#include "account/AISettings.h"
#include "account/AuthManager.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "services/AIGenerationController.h"
#include "ui/AIPromptSheet.h"
#include "ui/ContentView.h"
#include "ui/LoginView.h"
#include "ui/SendButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// One window's objects with a scripted generator behind the sheet.
class AIPromptSheetTest : public ::testing::Test {
protected:
    // Signed out, the sheet would show its login panel, so the tests start signed in and those
    // about signing in change it themselves.
    AIPromptSheetTest() { appState.auth().setSignedIn(true); }

    // The sheet has no parent and is freed by closing it, so a test must close it, or bring about
    // an outcome that does, and must not delete it.
    AIPromptSheet* openSheet(AppState& state)
    {
        auto* sheet = new AIPromptSheet(state, controller);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->show();
        return sheet;
    }
    AIPromptSheet* openSheet() { return openSheet(appState); }

    // Sends the key straight to the editor and returns once it is handled, so no event loop is
    // needed. Both Return keys carry the text "\r", as a real key press does.
    static void press(AIPromptSheet& sheet, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, key == Qt::Key_Return || key == Qt::Key_Enter ? "\r" : "",
                        autoRepeat);
        QApplication::sendEvent(&sheet.editor(), &event);
    }

    // Gives an empty string for a missing or hidden label as well as for an empty one. Visibility
    // counts only in a shown sheet, so call it on one from openSheet.
    static QString labelText(const AIPromptSheet& sheet, const char* name)
    {
        const auto* label = sheet.findChild<QLabel*>(QString::fromLatin1(name));
        return label && label->isVisible() ? label->text() : QString();
    }

    // The order of these members matters: the AppState is built from the settings and the
    // controller from the members above it. Destruction runs in reverse, so the controller goes
    // before what it was given.
    test::TempSettings settings;
    test::FakeClock clock{0.0};
    AppState appState{settings.preferences()};
    Scene scene;
    History history{clock};
    test::ScriptedAIFeatures features;
    AIGenerationController controller{appState, scene, history, features, [] { return QSizeF(1000, 700); }};
};

TEST_F(AIPromptSheetTest, ReturnKeys)
{
    struct Case {
        const char* name;
        QString prompt;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        // How many prompts must reach the generator: 1 where the key sends, 0 where it breaks the
        // line or is ignored.
        qsizetype requests;
        QString textAfter;
    };
    const QString typed = QStringLiteral("a login flow");
    const Case cases[] = {
        {"Return sends", typed, Qt::Key_Return, Qt::NoModifier, false, 1, typed},
        {"keypad Enter sends", typed, Qt::Key_Enter, Qt::KeypadModifier, false, 1, typed},
        {"Option+Return sends", typed, Qt::Key_Return, Qt::AltModifier, false, 1, typed},
        {"Control+Return sends", typed, Qt::Key_Return, Qt::ControlModifier, false, 1, typed},
        {"Shift+Return breaks the line", typed, Qt::Key_Return, Qt::ShiftModifier, false, 0, typed + "\n"},
        {"Shift+Option+Return breaks the line", typed, Qt::Key_Return, Qt::ShiftModifier | Qt::AltModifier, false, 0,
         typed + "\n"},
        {"a held key's repeat sends nothing", typed, Qt::Key_Return, Qt::NoModifier, true, 0, typed + "\n"},
        {"a blank prompt sends nothing", QStringLiteral(" \n\t"), Qt::Key_Return, Qt::NoModifier, false, 0,
         QStringLiteral(" \n\t")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new generator and controller for each case, so the count starts at 0 and the
        // unanswered request of one case cannot block the next.
        test::ScriptedAIFeatures scripted;
        AIGenerationController generation(appState, scene, history, scripted, [] { return std::nullopt; });
        // This sheet lives on the stack and so must not get WA_DeleteOnClose. Declared after its
        // controller, it is destroyed before it.
        AIPromptSheet sheet(appState, generation);
        sheet.setPromptText(c.prompt);
        // A line break goes in at the cursor. Only with the cursor at the end does the text become
        // the typed prompt plus "\n".
        sheet.editor().moveCursor(QTextCursor::End);
        press(sheet, c.key, c.modifiers, c.autoRepeat);
        EXPECT_EQ(scripted.prompts.size(), c.requests);
        EXPECT_EQ(sheet.promptText(), c.textAfter);
    }
}

TEST_F(AIPromptSheetTest, SendsTheTrimmedPromptOnceAndKeepsWhatWasTyped)
{
    AIPromptSheet* sheet = openSheet();
    const QString typed = QStringLiteral("\n\n  first step\n\nsecond step  \n \n");
    sheet->setPromptText(typed);
    // The first Return sends. The request stays unanswered, so the second Return and the click
    // find the sheet still processing and add no prompt.
    press(*sheet, Qt::Key_Return);
    press(*sheet, Qt::Key_Return);
    sheet->sendButton().click();

    // Only the white space at both ends is cut; the blank line between the two steps stays. The
    // editor keeps the text as typed.
    EXPECT_EQ(features.prompts, QStringList{QStringLiteral("first step\n\nsecond step")});
    EXPECT_EQ(sheet->promptText(), typed);
    EXPECT_TRUE(sheet->isProcessing());
    EXPECT_FALSE(sheet->sendButton().isEnabled());
    EXPECT_TRUE(sheet->sendButton().isProcessing());
    sheet->close();
}

TEST_F(AIPromptSheetTest, SendButtonNeedsTextBesidesWhiteSpace)
{
    AIPromptSheet* sheet = openSheet();
    for (const auto& [text, enabled] : {std::pair{"", false}, {" ", false}, {"\n\n", false}, {" x ", true}}) {
        sheet->setPromptText(QString::fromLatin1(text));
        EXPECT_EQ(sheet->sendButton().isEnabled(), enabled) << text;
        EXPECT_EQ(sheet->canGenerate(), enabled) << text;
    }
    sheet->close();
}

TEST_F(AIPromptSheetTest, OutcomesOfAGeneration)
{
    // A guarded pointer, because the successful generation at the end deletes the sheet.
    QPointer<AIPromptSheet> sheet = openSheet();
    sheet->setPromptText(QStringLiteral("boxes"));

    sheet->generate();
    features.answer(AIError::rateLimited(0, 20));
    // For the arguments 0 and 20 the message reads 20/20.
    EXPECT_EQ(sheet->errorMessage(), "Error: You've reached your daily AI limit (20/20). Try again tomorrow.");
    EXPECT_EQ(labelText(*sheet, "errorLine"), sheet->errorMessage());
    EXPECT_FALSE(sheet->isProcessing());
    EXPECT_FALSE(sheet->showsLoginPanel());

    // The next generation clears the error line as it starts.
    sheet->generate();
    EXPECT_EQ(sheet->errorMessage(), "");
    EXPECT_EQ(labelText(*sheet, "errorLine"), "");
    // An empty list is an answer without an error, yet it must not count as success: the sheet
    // stays open and says so.
    features.answer(QList<KorvelElement>{});
    EXPECT_EQ(sheet->errorMessage(), "The AI didn't return anything to draw. Try rephrasing.");

    sheet->generate();
    features.answer(QList<KorvelElement>{KorvelElement::newRectangle(QPointF(0, 0), QSizeF(10, 10))});
    EXPECT_EQ(scene.elements().size(), 1);
    // Success closes the sheet, which only posts its deletion. No event loop runs here, so the
    // test delivers the posted deletion itself.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(AIPromptSheetTest, ASignInErrorSwitchesToTheLoginPanelUntilTheUserSignsInAgain)
{
    AIPromptSheet* sheet = openSheet();
    sheet->setPromptText(QStringLiteral("boxes"));
    sheet->generate();
    features.answer(AIError::tokenExpired());
    EXPECT_TRUE(sheet->sessionExpired());
    EXPECT_TRUE(sheet->showsLoginPanel());

    // The AppState still counts as signed in after the expired token, so the test signs out first
    // to make the following sign-in a real change.
    appState.auth().setSignedIn(false);
    appState.auth().setSignedIn(true);
    EXPECT_FALSE(sheet->sessionExpired());
    EXPECT_FALSE(sheet->showsLoginPanel());
    // Signing in again brings the prompt panel back but leaves the reason on the error line.
    EXPECT_EQ(labelText(*sheet, "errorLine"), "Your sign-in session has expired. Please sign in again.");
    sheet->close();
}

TEST_F(AIPromptSheetTest, SignedOutTheSheetShowsTheLoginPanelWhoseCloseClosesIt)
{
    appState.auth().setSignedIn(false);
    QPointer<AIPromptSheet> sheet = openSheet();
    EXPECT_TRUE(sheet->showsLoginPanel());
    appState.auth().setSignedIn(true);
    EXPECT_FALSE(sheet->showsLoginPanel());
    // The prompt panel appears in the same sheet after signing in, with an empty prompt and at its
    // full size.
    EXPECT_EQ(sheet->promptText(), "");
    EXPECT_EQ(sheet->size(), QSize(720, 520));

    appState.auth().setSignedIn(false);
    ASSERT_TRUE(sheet->showsLoginPanel());
    // Looks for the button inside the LoginView, so that a button of the same name elsewhere in
    // the sheet cannot be found instead.
    auto* loginClose = sheet->findChild<LoginView*>()->findChild<QAbstractButton*>(QStringLiteral("closeButton"));
    ASSERT_NE(loginClose, nullptr);
    loginClose->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(AIPromptSheetTest, UsageLineShowsTheWindowsLastFigures)
{
    AIPromptSheet* first = openSheet();
    EXPECT_EQ(labelText(*first, "usageLine"), "");
    // The open sheet must pick up the new figures at once, without being opened again.
    appState.aiSettings().setLastUsage(AIUsage{7, 10});
    EXPECT_EQ(labelText(*first, "usageLine"), "AI generations left today: 7/10");
    first->close();

    AIPromptSheet* again = openSheet();
    EXPECT_EQ(labelText(*again, "usageLine"), "AI generations left today: 7/10");
    again->close();

    // Shares the preferences with the first window but has had no usage set. The empty line shows
    // that the figures belong to one AppState and are not stored in the preferences.
    AppState otherWindow(settings.preferences());
    otherWindow.auth().setSignedIn(true);
    AIPromptSheet* other = openSheet(otherWindow);
    EXPECT_EQ(labelText(*other, "usageLine"), "");
    other->close();
}

TEST_F(AIPromptSheetTest, ReplaceCaptionFollowsTheCheckbox)
{
    AIPromptSheet* sheet = openSheet();
    EXPECT_EQ(labelText(*sheet, "replaceCaption"), "Adds below your existing drawing");
    sheet->setReplaceCanvas(true);
    EXPECT_EQ(labelText(*sheet, "replaceCaption"), "Clears the canvas before drawing");
    sheet->setReplaceCanvas(false);
    EXPECT_EQ(labelText(*sheet, "replaceCaption"), "Adds below your existing drawing");
    sheet->close();
}

TEST_F(AIPromptSheetTest, EditorGrowsWithItsTextUpToALimit)
{
    AIPromptSheet* sheet = openSheet();
    // The height is set on the widget around the editor, so that is the one to measure.
    QWidget* box = sheet->editor().parentWidget();
    EXPECT_EQ(box->height(), 56);
    sheet->setPromptText(QStringLiteral("1\n2\n3\n4"));
    const int fourLines = box->height();
    EXPECT_GT(fourLines, 56);
    // Forty lines would need far more room than four, so the height stops at the limit of 120; an
    // empty prompt has 56.
    sheet->setPromptText(QString(QStringLiteral("line\n")).repeated(40));
    EXPECT_EQ(box->height(), 120);
    sheet->close();
}

TEST_F(AIPromptSheetTest, ASheetClosedDuringTheRequestStillGetsItsElementsPlaced)
{
    // The answer arrives after the sheet is gone, so the controller, not the sheet, has to
    // remember the request and its replace choice.
    QPointer<AIPromptSheet> sheet = openSheet();
    sheet->setPromptText(QStringLiteral("boxes"));
    sheet->setReplaceCanvas(true);
    // The drawing that the replace choice must clear: one element is left afterwards, and it is
    // the generated box.
    scene.addElement(KorvelElement::newEllipse(QPointF(500, 500), QSizeF(10, 10)));
    sheet->generate();
    sheet->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(sheet.isNull());

    const KorvelElement box = KorvelElement::newRectangle(QPointF(300, 200), QSizeF(100, 50));
    features.answer(QList<KorvelElement>{box});
    ASSERT_EQ(scene.elements().size(), 1);
    EXPECT_EQ(scene.elements().first().id, box.id);
    // The box was generated at 300, 200 and is moved to 80, 80, keeping its id.
    EXPECT_EQ(QPointF(scene.elements().first().x, scene.elements().first().y), QPointF(80, 80));
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{box.id});
    EXPECT_TRUE(appState.canUndo());
}

} // namespace
} // namespace korvel

namespace korvel {
namespace {

// The flag and the sheet follow each other: setting it opens a sheet, closing the sheet clears it,
// and clearing it closes the sheet.
TEST(ContentViewAIPromptTest, TheFlagPresentsAFreshSheetAndClosingItClearsTheFlag)
{
    test::TempSettings settings;
    test::TempLibrary library;
    ContentView window(settings.preferences(), library.store, library.clock);
    window.appState().setShowAIPrompt(true);
    ASSERT_NE(window.aiPromptSheet(), nullptr);
    window.aiPromptSheet()->setPromptText(QStringLiteral("typed"));
    window.aiPromptSheet()->close();
    EXPECT_FALSE(window.appState().showAIPrompt());
    // The window's pointer is expected to be null only after the posted deletion has run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.aiPromptSheet(), nullptr);

    window.appState().setShowAIPrompt(true);
    ASSERT_NE(window.aiPromptSheet(), nullptr);
    // The text typed before does not come back, which shows that a new sheet was built.
    EXPECT_EQ(window.aiPromptSheet()->promptText(), "");
    window.appState().setShowAIPrompt(false);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.aiPromptSheet(), nullptr);
}

} // namespace
} // namespace korvel
