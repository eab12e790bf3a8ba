/*
 * Tests the File menu commands with scripted dialogs in place of real panels. A test sets the next
 * answer with choose() or cancel(), runs one command, then looks at the folder, the recorded
 * requests and the window. Commands act on the active window only, and a second window serves to
 * show that it is left alone. Opening and New Drawing replace the window's content, while saving
 * and exporting only write files.
 */
#include "ElementPrinting.h"
#include "ScriptedFileDialogs.h"
#include "TempFolder.h"
#include "TempLibrary.h"
#include "TempSettings.h"
#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "editor/JSONExporter.h"
#include "ui/ContentView.h"
#include "ui/FileMenuCommands.h"

#include <QApplication>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Starts each test with one rectangle, a file address and a name in the active window, so that any
// of them being lost or kept can be seen.
class FileMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        other.show();
        QApplication::setActiveWindow(&window);
        window.scene().setElements({KorvelElement::newRectangle(QPointF(0, 0), QSizeF(40, 30))});
        // No file is written at this address. It is there so that tests can tell whether the
        // window stays attached to it.
        window.appState().setCurrentFileURL(QUrl::fromLocalFile(folder.filePath("before.korvel")));
        window.appState().setCustomDocumentName(QString("Before"));
        window.history().capture(window.scene(), window.appState());
    }

    test::TempSettings settings;
    test::TempFolder folder;
    test::TempLibrary library;
    test::ScriptedFileDialogs dialogs;
    ContentView window{settings.preferences(), library.store};
    ContentView other{settings.preferences(), library.store};
    // Takes the place of the real panels for either window. The callback refers to dialogs, which
    // is declared earlier and so outlives the commands.
    FileMenuCommands commands{[this](ContentView&) -> FileDialogs& { return dialogs; }};
};

TEST_F(FileMenuTest, NewDrawingClearsTheWindowAndDetachesItFromItsFile)
{
    // Something in the inactive window that must still be there at the end.
    other.scene().setElements({KorvelElement::newEllipse(QPointF(), QSizeF(5, 5))});
    window.appState().images().addImage(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="), "image/png");
    window.appState().setSelectedElementIds({window.scene().elements()[0].id});
    window.appState().setActiveTool(ToolType::ellipse);

    commands.newDrawing();
    EXPECT_TRUE(window.scene().elements().isEmpty());
    EXPECT_TRUE(window.appState().images().files().isEmpty());
    EXPECT_TRUE(window.appState().selectedElementIds().isEmpty());
    EXPECT_EQ(window.appState().activeTool(), ToolType::select);
    EXPECT_FALSE(window.appState().currentFileURL());
    // With both the file address and the custom name gone, the default name is what remains.
    EXPECT_EQ(window.appState().documentName(), "Untitled Drawing");
    EXPECT_FALSE(window.history().canUndo());
    EXPECT_EQ(other.scene().elements().size(), 1);
}

TEST_F(FileMenuTest, OpenReplacesTheDrawingOnlyWithAReadableDocument)
{
    Scene source;
    source.setElements({KorvelElement::newText(QPointF(1, 2), "opened"), KorvelElement::newDiamond(QPointF(), QSizeF(9, 9))});
    AppState sourceState(settings.preferences());
    // Written by the exporter itself, so the file is one that the application would produce.
    folder.write("drawing.korvel", *JSONExporter::exportDocument(source, sourceState));
    // A file that exists and can be read but holds no document, to tell a failed import from a
    // failed read.
    folder.write("image.json", QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
    const QList<KorvelElement> before = window.scene().elements();

    // Three attempts that must change nothing: a cancelled panel, a file that is no document and a
    // path that does not exist.
    dialogs.cancel();
    commands.openFile();
    dialogs.choose(folder.filePath("image.json"));
    commands.openFile();
    dialogs.choose(folder.filePath("missing.korvel"));
    commands.openFile();
    EXPECT_EQ(window.scene().elements(), before);
    EXPECT_EQ(window.appState().documentName(), "Before");

    dialogs.choose(folder.filePath("drawing.korvel"));
    commands.openFile();
    EXPECT_EQ(window.scene().elements(), source.elements());
    // The window takes over the elements but not the file's address or name, and it also gives up
    // the ones it had before.
    EXPECT_FALSE(window.appState().currentFileURL());
    EXPECT_EQ(window.appState().documentName(), "Untitled Drawing");
    EXPECT_TRUE(other.scene().elements().isEmpty());
    // One request per openFile() call, the cancelled and failed ones included.
    ASSERT_EQ(dialogs.requests().size(), 4);
    EXPECT_EQ(dialogs.requests()[0].kind, test::ScriptedFileDialogs::Kind::open);
}

TEST_F(FileMenuTest, SaveAndExportsWriteTheChosenFileAndLeaveTheWindowAlone)
{
    // Set so that the check further down can tell whether writing a copy clears it. It must not,
    // nor may the window move to the new file.
    window.appState().setHasUnsavedChanges(true);
    dialogs.choose(folder.filePath("copy.korvel"));
    commands.saveFile();
    dialogs.choose(folder.filePath("drawing.png"));
    commands.exportPNG();
    dialogs.choose(folder.filePath("drawing.svg"));
    commands.exportSVG();
    dialogs.choose(folder.filePath("export.korvel"));
    commands.exportKorvel();

    const auto saved = JSONExporter::importFile(folder.read("copy.korvel"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->elements, window.scene().elements());
    // Save and the Korvel export write the same bytes and differ only in the name they propose.
    EXPECT_EQ(folder.read("export.korvel"), folder.read("copy.korvel"));
    EXPECT_FALSE(QImage::fromData(folder.read("drawing.png"), "PNG").isNull());
    EXPECT_TRUE(folder.read("drawing.svg").startsWith("<svg"));
    EXPECT_EQ(window.appState().currentFileURL(), QUrl::fromLocalFile(folder.filePath("before.korvel")));
    EXPECT_TRUE(window.appState().hasUnsavedChanges());

    const QStringList proposed = {dialogs.requests()[0].request.proposedName, dialogs.requests()[1].request.proposedName,
                                  dialogs.requests()[2].request.proposedName, dialogs.requests()[3].request.proposedName};
    // Save proposes a fixed name even though the drawing is called Before. Only the Korvel export
    // uses the drawing's own name.
    EXPECT_EQ(proposed, (QStringList{"Untitled.korvel", "drawing.png", "drawing.svg", "Before.korvel"}));
}

TEST_F(FileMenuTest, EmptyDrawingsAndCancelledPanelsWriteNothingOrTheEmptyDocument)
{
    window.scene().setElements({});
    // A path is chosen for both exports, so the difference lies in the drawing: with no elements
    // the PNG export writes no file, while the SVG export still writes an empty document.
    dialogs.choose(folder.filePath("empty.png"));
    commands.exportPNG();
    dialogs.choose(folder.filePath("empty.svg"));
    commands.exportSVG();
    dialogs.cancel();
    commands.saveFile();
    EXPECT_FALSE(folder.exists("empty.png"));
    EXPECT_TRUE(folder.read("empty.svg").startsWith("<svg"));
    // The full listing also proves that the cancelled save left nothing behind.
    EXPECT_EQ(folder.entries(), QStringList{"empty.svg"});
}

TEST_F(FileMenuTest, WithoutAnActiveWindowNothingHappens)
{
    QApplication::setActiveWindow(nullptr);
    for (QAction* action : {commands.newDrawingAction(), commands.openAction(), commands.saveAction()}) {
        // The actions stay enabled without a window, so each one has to cope with being triggered
        // in that state.
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
    }
    commands.exportPNG();
    commands.exportSVG();
    commands.exportKorvel();
    // The commands give up before asking for a path, so no panel appears that could lead nowhere.
    EXPECT_TRUE(dialogs.requests().isEmpty());
    EXPECT_EQ(window.scene().elements().size(), 1);
}

} // namespace
} // namespace korvel
