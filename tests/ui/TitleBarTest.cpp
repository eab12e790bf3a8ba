#include "CanvasScreenWindow.h"
#include "TempFolder.h"

#include "account/AuthManager.h"
#include "ui/IconButton.h"
#include "ui/NameButton.h"
#include "ui/ShareButton.h"
#include "ui/StatusDot.h"
#include "ui/TitleBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::CanvasScreenWindow;

QStringList itemTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

QAction* item(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class TitleBarTest : public ::testing::Test {
protected:
    void SetUp() override { w.appState.setCustomDocumentName(QString("Plan")); }

    // Starts renaming with a click on the name and types over the name.
    void typeName(const QString& text)
    {
        QTest::mouseClick(bar.nameButton(), Qt::LeftButton);
        ASSERT_TRUE(bar.isRenaming());
        ASSERT_TRUE(bar.nameField()->hasFocus());
        bar.nameField()->selectAll();
        QTest::keyClick(bar.nameField(), Qt::Key_Backspace);
        QTest::keyClicks(bar.nameField(), text);
    }

    CanvasScreenWindow w;
    TitleBar& bar = *w.screen.titleBar();
};

TEST_F(TitleBarTest, RenameStartsWithTheNameAndReturnStoresItTrimmed)
{
    QTest::mouseClick(bar.nameButton(), Qt::LeftButton);
    EXPECT_EQ(bar.renameText(), "Plan");
    EXPECT_TRUE(bar.nameField()->isVisible());
    EXPECT_FALSE(bar.nameButton()->isVisible());
    EXPECT_EQ(bar.nameField()->placeholderText(), "Drawing name");

    const std::pair<const char*, const char*> cases[] = {{"  Roadmap 2027 ", "Roadmap 2027"}, {"   ", "Roadmap 2027"},
                                                         {"", "Roadmap 2027"}, {" Q3 ", "Q3"}};
    for (const auto& [typed, stored] : cases) {
        typeName(typed);
        QTest::keyClick(bar.nameField(), Qt::Key_Return);
        EXPECT_FALSE(bar.isRenaming()) << typed;
        EXPECT_EQ(w.appState.documentName(), stored) << typed;
        EXPECT_EQ(bar.nameButton()->text(), stored);
    }
}

TEST_F(TitleBarTest, EscapeEndsRenamingAndKeepsTheTypedTextOnly)
{
    typeName("Draft");
    QTest::keyClick(bar.nameField(), Qt::Key_Escape);
    EXPECT_FALSE(bar.isRenaming());
    EXPECT_EQ(bar.renameText(), "Draft");
    EXPECT_EQ(w.appState.documentName(), "Plan");
    EXPECT_TRUE(w.screen.canvas()->hasFocus());
}

TEST_F(TitleBarTest, LosingFocusKeepsTheFieldOpen)
{
    typeName("Half");
    w.screen.canvas()->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(w.screen.canvas(), Qt::LeftButton, {}, QPoint(300, 400));
    EXPECT_TRUE(bar.isRenaming());
    EXPECT_TRUE(bar.nameField()->isVisible());
    EXPECT_EQ(bar.renameText(), "Half");
    EXPECT_EQ(w.appState.documentName(), "Plan");
}

TEST_F(TitleBarTest, StatusFollowsTheUnsavedFlag)
{
    w.appState.setHasUnsavedChanges(true);
    EXPECT_EQ(bar.statusDot()->colour(), Color::themeWarning());
    EXPECT_EQ(bar.statusLabel()->text(), w.appState.saveStatusText());
    w.appState.setHasUnsavedChanges(false);
    EXPECT_EQ(bar.statusDot()->colour(), Color::themeSuccess());
    EXPECT_EQ(bar.statusLabel()->text(), w.appState.saveStatusText());
}

TEST_F(TitleBarTest, MenusHoldTheirItemsInOrderWithoutShortcuts)
{
    EXPECT_EQ(itemTexts(*bar.exportMenu()),
              QStringList({"Export as PNG...", "Export as SVG...", "Export as .korvel (JSON)..."}));
    EXPECT_EQ(itemTexts(*bar.moreMenu()),
              QStringList({"Rename…", "New Drawing", "---", "Save to Library", "Open…", "Save", "Save As…", "---",
                           "Export as PNG…", "Export as SVG…"}));
    for (const QMenu* menu : {bar.exportMenu(), bar.moreMenu()})
        for (const QAction* action : menu->actions())
            EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
}

TEST_F(TitleBarTest, WindowFlowsAreAskedFor)
{
    QSignalSpy newDrawing(&bar, &TitleBar::newDrawingRequested);
    QSignalSpy library(&bar, &TitleBar::saveToLibraryRequested);
    QSignalSpy open(&bar, &TitleBar::openRequested);
    item(*bar.moreMenu(), "New Drawing")->trigger();
    item(*bar.moreMenu(), "Save to Library")->trigger();
    item(*bar.moreMenu(), "Open…")->trigger();
    EXPECT_EQ(newDrawing.size(), 1);
    EXPECT_EQ(library.size(), 1);
    EXPECT_EQ(open.size(), 1);
    // The window's flows decide about panels, not the title bar.
    EXPECT_TRUE(w.dialogs.requests().isEmpty());

    item(*bar.moreMenu(), "Rename…")->trigger();
    EXPECT_TRUE(bar.isRenaming());
    EXPECT_EQ(bar.renameText(), "Plan");
}

TEST_F(TitleBarTest, SaveAsAndKorvelExportMakeTheChosenFileCurrent)
{
    test::TempFolder folder;
    w.scene.addElement(KorvelElement::newRectangle({0, 0}, {40, 30}));
    w.appState.setHasUnsavedChanges(true);
    for (const QString& label : {QStringLiteral("Export as .korvel (JSON)..."), QStringLiteral("Save As…")}) {
        const QString path = folder.filePath(label.left(8) + ".korvel");
        w.dialogs.choose(path);
        QMenu& menu = label.endsWith("...") ? *bar.exportMenu() : *bar.moreMenu();
        item(menu, label)->trigger();
        EXPECT_EQ(w.appState.currentFileURL(), QUrl::fromLocalFile(path)) << label.toStdString();
        EXPECT_FALSE(w.appState.hasUnsavedChanges());
        EXPECT_FALSE(folder.read(QFileInfo(path).fileName()).isEmpty());
        w.appState.setHasUnsavedChanges(true);
    }
    // "Save" writes to the current file without asking.
    const qsizetype asked = w.dialogs.requests().size();
    item(*bar.moreMenu(), "Save")->trigger();
    EXPECT_EQ(w.dialogs.requests().size(), asked);
    EXPECT_FALSE(w.appState.hasUnsavedChanges());
}

TEST_F(TitleBarTest, ExportItemsAskForTheirFileAfterTheMenuCloses)
{
    test::TempFolder folder;
    w.scene.addElement(KorvelElement::newRectangle({0, 0}, {40, 30}));
    const std::pair<QMenu*, const char*> items[] = {{bar.exportMenu(), "Export as PNG..."},
        {bar.exportMenu(), "Export as SVG..."}, {bar.moreMenu(), "Export as PNG…"}, {bar.moreMenu(), "Export as SVG…"}};
    int written = 0;
    for (const auto& [menu, label] : items) {
        const QString name = QStringLiteral("export-%1").arg(++written);
        w.dialogs.choose(folder.filePath(name));
        item(*menu, label)->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(folder.read(name).isEmpty()) << label;
    }
    EXPECT_FALSE(w.appState.currentFileURL());
}

TEST_F(TitleBarTest, BellTogglesTheNewsAndShareAsksToSignInFirst)
{
    QSignalSpy opened(&bar, &TitleBar::whatsNewOpened);
    QTest::mouseClick(bar.bell(), Qt::LeftButton);
    EXPECT_TRUE(bar.showWhatsNew());
    QTest::mouseClick(bar.bell(), Qt::LeftButton);
    EXPECT_FALSE(bar.showWhatsNew());
    EXPECT_EQ(opened.size(), 1);
    bar.setHasUnseenNews(true);
    EXPECT_TRUE(bar.bell()->hasBadge());

    QSignalSpy share(&bar, &TitleBar::shareRequested);
    w.appState.auth().setAuthError(QString("Wrong password"));
    QTest::mouseClick(bar.shareButton(), Qt::LeftButton);
    EXPECT_TRUE(bar.showShareLogin());
    EXPECT_FALSE(w.appState.auth().authError());
    EXPECT_EQ(share.size(), 0);

    w.appState.auth().setSignedIn(true);
    QTest::mouseClick(bar.shareButton(), Qt::LeftButton);
    EXPECT_EQ(share.size(), 1);
    // While a share is under way the button is disabled and a press does nothing.
    bar.setIsSharing(true);
    EXPECT_FALSE(bar.shareButton()->isEnabled());
    bar.startShare();
    EXPECT_EQ(share.size(), 1);
}

} // namespace
} // namespace korvel
