/*
 * Drives saving, opening and exporting through AppState against a temporary folder, with scripted
 * answers in place of real file panels. Each test queues an answer with choose or cancel before
 * running the command, then checks the file on disk, the requests the dialogs saw, the state of
 * the drawing and the failures AppState signalled. Save and open finish within the call, while
 * export puts its panel off until posted events are delivered, so export tests must run the queue
 * before looking at results. Parameterised fixtures repeat one scenario over several kinds of
 * failure, bad input or image format.
 */
#include "EditorWindow.h"
#include "ElementFactory.h"
#include "ElementPrinting.h"
#include "QtPrinters.h"
#include "ScriptedFileDialogs.h"
#include "TempFolder.h"

#include "document/DocumentWriter.h"
#include "document/ImageStore.h"
#include "editor/JSONExporter.h"
#include "render/SVGExporter.h"

#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::element;
using test::idsOf;
using Kind = test::ScriptedFileDialogs::Kind;

// A name the folder can hold but whose temporary sibling's name is too long:
// a write to it fails after the old file was found, whoever runs the test.
const QString kUnwritableName = QString(245, QLatin1Char('n')) + QStringLiteral(".korvel");

// The window is a base class, so it is built before the folder, the dialogs and the failure list,
// and its constructor captures the scene while that is still empty. Tests that undo must therefore
// call capture() first, or A and B would count as part of the first recorded change.
class FileOperationsTest : public ::testing::Test, protected test::EditorWindow {
protected:
    FileOperationsTest()
    {
        scene.setElements({element("A"), element("B", 40)});
        // The lambda keeps a plain pointer to the fixture. That holds because appState is part of
        // the same fixture, and failures is already constructed when this body runs.
        QObject::connect(&appState, &AppState::fileOperationFailed,
                         [this](const FileFailure& failure) { failures.append(failure); });
    }
    // An empty `reason` means that any non-empty text will do, for failures whose wording comes
    // from the system. The ASSERT leaves this helper alone, not the calling test, but it does keep
    // failures[0] from being read in an empty list.
    void expectOneFailure(FileFailure::Action action, const QString& file, const QString& reason = {})
    {
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures[0].action, action);
        EXPECT_EQ(failures[0].path, file);
        EXPECT_FALSE(failures[0].reason.isEmpty());
        if (!reason.isEmpty()) {
            EXPECT_EQ(failures[0].reason, reason);
        }
    }

    void save() { appState.saveFile(scene, dialogs); }
    void saveAs() { appState.saveFileAs(scene, dialogs); }
    void open() { appState.openFile(scene, dialogs); }
    QString path(const QString& name) const { return folder.filePath(name); }
    // The document as it is stored in `name`.
    std::optional<JSONExporter::ImportedDocument> stored(const QString& name) const
    {
        // Reads the bytes back through the importer, so a comparison covers what a later open
        // would see. Empty when the bytes do not parse as a document, so callers test it before
        // use unless an earlier save makes it certain.
        return JSONExporter::importFile(folder.read(name));
    }
    // Lets queued panels come up.
    static void runQueuedPanels() { QCoreApplication::sendPostedEvents(); }

    // Holds the files of one test; expectations on entries() rely on nothing else being written
    // here.
    test::TempFolder folder;
    test::ScriptedFileDialogs dialogs;
    // What the window would tell the user, in order.
    QList<FileFailure> failures;
};

TEST_F(FileOperationsTest, SaveWithoutAFileAsksAndNamesTheDrawingAfterIt)
{
    appState.setHasUnsavedChanges(true);
    dialogs.choose(path("Plan.korvel"));
    save();

    // An ASSERT, since the next line takes the first request and must not run on an empty list.
    ASSERT_EQ(dialogs.requests().size(), 1);
    const auto& request = dialogs.requests().first();
    EXPECT_EQ(request.kind, Kind::save);
    EXPECT_EQ(request.request.proposedName, "Untitled.korvel");
    EXPECT_EQ(request.request.defaultSuffix, "korvel");
    EXPECT_EQ(appState.currentFileURL(), QUrl::fromLocalFile(path("Plan.korvel")));
    EXPECT_EQ(appState.documentName(), "Plan");
    EXPECT_EQ(appState.saveStatusText(), "All changes saved");
    const auto document = stored("Plan.korvel");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->elements, scene.elements());

    // The file is now the drawing's: Save writes there without a panel.
    scene.addElement(element("C"));
    appState.setHasUnsavedChanges(true);
    save();
    // The count is still one from the first save, which shows that no second panel was asked for.
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(idsOf(stored("Plan.korvel")->elements), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(appState.hasUnsavedChanges());
}

TEST_F(FileOperationsTest, SaveAsProposesUntitledWhateverTheNameAndCancelChangesNothing)
{
    dialogs.choose(path("First.korvel"));
    saveAs();
    // A name unlike both the file's and the default, so the proposal checked below can be told
    // apart from either.
    appState.setCustomDocumentName("Quarterly plan");
    appState.setHasUnsavedChanges(true);
    // Created after the first Save As, whose URL change would otherwise be counted against the
    // cancelled one.
    QSignalSpy urlSpy(&appState, &AppState::currentFileURLChanged);

    dialogs.cancel();
    saveAs();
    EXPECT_EQ(dialogs.requests().last().request.proposedName, "Untitled.korvel");
    EXPECT_EQ(appState.currentFileURL(), QUrl::fromLocalFile(path("First.korvel")));
    EXPECT_EQ(appState.documentName(), "Quarterly plan");
    EXPECT_EQ(appState.saveStatusText(), "Unsaved changes");
    EXPECT_EQ(urlSpy.count(), 0);
    EXPECT_EQ(folder.entries(), QStringList{"First.korvel"});
}

// A save that cannot write keeps the old file whole and the drawing marked
// as changed; Save As does not adopt a file it could not write.
struct FailedWriteCase {
    const char* name;
    bool viaSaveAs;
    // Makes the drawing impossible to write out as a document.
    bool unwritableDrawing;
};

void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }

// FileOperationsTest is a plain fixture that TEST_F also uses, so the parameter comes in through
// WithParamInterface instead of TestWithParam.
class FailedSaveTest : public FileOperationsTest, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedSaveTest, KeepsTheOldFileAndTheUnsavedState)
{
    const FailedWriteCase& c = GetParam();
    // The two failures need different targets. An unwritable drawing gets an ordinary name, so the
    // name cannot be the cause. Otherwise the name has 245 + 7 = 252 characters, which fits the
    // usual limit of 255 but leaves three for whatever the temporary sibling adds.
    const QString target = c.unwritableDrawing ? QStringLiteral("Plan.korvel") : kUnwritableName;
    folder.write(target, "old contents");
    // Plain Save needs a current file, or it would ask for one. For Save As the URL stays unset,
    // so fileBefore is empty and the later comparison proves that the target was not adopted.
    if (!c.viaSaveAs)
        appState.setCurrentFileURL(QUrl::fromLocalFile(path(target)));
    const std::optional<QUrl> fileBefore = appState.currentFileURL();
    if (c.unwritableDrawing) {
        KorvelElement broken = element("X");
        // JSON has no way to write infinity, so no document can be produced from this element.
        broken.x = INFINITY;
        scene.addElement(broken);
    }
    appState.setHasUnsavedChanges(true);

    if (c.viaSaveAs) {
        dialogs.choose(path(target));
        saveAs();
    } else {
        save();
    }

    EXPECT_EQ(folder.read(target), "old contents");
    EXPECT_EQ(appState.saveStatusText(), "Unsaved changes");
    EXPECT_EQ(appState.currentFileURL(), fileBefore);
    // The reason for an unwritable drawing is fixed and compared exactly; a failed write passes an
    // empty string, which asks for any text. This check comes before the second Save below because
    // it demands exactly one failure in the list.
    expectOneFailure(FileFailure::Action::save, path(target),
                     c.unwritableDrawing ? FileResult::unwritableDrawing().reason() : QString());
    if (c.viaSaveAs) {
        // With no file adopted, the next Save asks again.
        const qsizetype asked = dialogs.requests().size();
        save();
        EXPECT_EQ(dialogs.requests().size(), asked + 1);
    }
}

// The four combinations of the two flags.
INSTANTIATE_TEST_SUITE_P(Failures, FailedSaveTest,
                         ::testing::Values(FailedWriteCase{"SaveWriteFails", false, false},
                                           FailedWriteCase{"SaveHasNoBytes", false, true},
                                           FailedWriteCase{"SaveAsWriteFails", true, false},
                                           FailedWriteCase{"SaveAsHasNoBytes", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileOperationsTest, SavingDropsImagesNoElementNamesButKeepsThoseOfDeletedOnes)
{
    ImageStore& images = appState.images();
    const QString shown = *images.addImage(test::pngBytes(Qt::red), "image/png");
    const QString deleted = *images.addImage(test::pngBytes(Qt::green), "image/png");
    const QString unused = *images.addImage(test::pngBytes(Qt::blue), "image/png");
    KorvelElement deletedImage = test::imageElement("D", deleted);
    // Deleting by flag leaves the element in the scene, where it still names its image. That is
    // what keeps the image through the save.
    deletedImage.isDeleted = true;
    scene.setElements({test::imageElement("S", shown), deletedImage});

    dialogs.choose(path("Pictures.korvel"));
    saveAs();

    EXPECT_TRUE(images.files().contains(shown));
    EXPECT_TRUE(images.files().contains(deleted));
    EXPECT_FALSE(images.files().contains(unused));
    // Pruning reaches the store in memory as well as the file, so the two must hold the same
    // records afterwards.
    EXPECT_EQ(stored("Pictures.korvel")->files, images.files());
}

// Insert an image, undo, save (which prunes it), redo: the image must come
// back with its element, and the next save must write it.
TEST_F(FileOperationsTest, AnImagePrunedBySavingComesBackWithRedo)
{
    // Gives the drawing a file, so the later calls to save() write without a panel.
    dialogs.choose(path("Plan.korvel"));
    saveAs();
    // Records A and B as a step of their own, so that the undo below takes away the image element
    // and leaves them.
    capture();
    const QString fileId = *appState.images().addImage(test::pngBytes(), "image/png");
    // A copy taken while the store still has the record, because the save after the undo drops it.
    const BinaryFileData record = appState.images().files().value(fileId);
    scene.addElement(test::imageElement("IMG", fileId));
    // Moves past the merge window. Without this step both captures could become one entry, and
    // undo would remove A and B too.
    clock.advance(1);
    capture();

    undo();
    save();
    // Confirms that the image really was pruned; otherwise the redo below would prove nothing.
    ASSERT_FALSE(stored("Plan.korvel")->files.contains(fileId));
    redo();
    save();

    const auto document = stored("Plan.korvel");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->files, (FileMap{{fileId, record}}));
    EXPECT_TRUE(appState.images().image(fileId));
}

// Builds a file whose contents differ from the window's in elements, images and background, then
// opens it and checks each piece of state for whether it was replaced or kept.
TEST_F(FileOperationsTest, OpenReplacesTheDrawingButKeepsTheViewAndTheHistory)
{
    KorvelFile file;
    file.elements = {element("X", 5), element("Y", 9)};
    // A deleted element in the file must come through the opening too, as the whole list is
    // compared.
    file.elements[1].isDeleted = true;
    file.appState.viewBackgroundColor = "#000000";
    file.appState.gridSize = 20;
    file.files = FileMap{{"F", BinaryFileData{"F", "image/png", ImageStore::makeDataURL(test::pngBytes(), "image/png"), 1}}};
    folder.write("Other.korvel", *DocumentWriter::write(file));

    // These values are the window's own. The file carries another background and a grid size, so a
    // view setting wrongly taken from it would show below.
    appState.setGridEnabled(false);
    appState.setCanvasBackground("#123456");
    appState.setActiveTool(ToolType::rectangle);
    appState.setZoom(2);
    appState.setCustomDocumentName("Mine");
    appState.setSelectedElementIds({"A"});
    appState.images().addImage(test::pngBytes(Qt::blue), "image/png");
    // Makes A and B, with A selected, the last captured state. The capture after opening is
    // compared with this one, which is why its undo leads back to `mine`.
    capture();
    const QList<KorvelElement> mine = scene.elements();
    const qsizetype entries = history.undoStack().size();
    // The spies start after the setup, so the single selection write they count is the clearing
    // done by opening.
    QSignalSpy selectionWrites(&appState, &AppState::selectedElementIdsChanged);
    QSignalSpy replaced(&appState, &AppState::drawingReplaced);

    dialogs.choose(path("Other.korvel"));
    open();

    EXPECT_EQ(dialogs.requests().first().kind, Kind::open);
    EXPECT_EQ(scene.elements(), file.elements);
    EXPECT_EQ(appState.images().files(), *file.files);
    EXPECT_EQ(appState.currentFileURL(), QUrl::fromLocalFile(path("Other.korvel")));
    EXPECT_EQ(appState.documentName(), "Other");
    EXPECT_EQ(appState.saveStatusText(), "All changes saved");
    EXPECT_TRUE(appState.selectedElementIds().isEmpty());
    EXPECT_EQ(selectionWrites.count(), 1);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_FALSE(appState.gridEnabled());
    EXPECT_EQ(appState.canvasBackground(), "#123456");
    EXPECT_EQ(appState.activeTool(), ToolType::rectangle);
    EXPECT_EQ(appState.zoom(), 2);
    // Opening adds no entry of its own.
    EXPECT_EQ(history.undoStack().size(), entries);

    // The next change is recorded together with the exchange; undoing it
    // brings back the drawing shown before.
    scene.addElement(element("Z"));
    clock.advance(1);
    capture();
    EXPECT_EQ(history.undoStack().size(), entries + 1);
    // The status read as saved just after opening and this test does not set the flag by hand, so
    // recording the change raised it.
    EXPECT_TRUE(appState.hasUnsavedChanges());
    undo();
    EXPECT_EQ(scene.elements(), mine);
}

struct BadFileCase {
    const char* name;
    // No value means the file is not created at all, while an empty array creates a file of zero
    // bytes. The Missing and Empty cases differ in just this.
    std::optional<QByteArray> contents;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class OpenBadFileTest : public FileOperationsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(OpenBadFileTest, ChangesNothing)
{
    if (GetParam().contents)
        folder.write("Bad.korvel", *GetParam().contents);
    // Saving first gives the drawing a current file, so the test can tell that a failed open
    // leaves that URL alone.
    dialogs.choose(path("Plan.korvel"));
    saveAs();
    appState.setCustomDocumentName("Mine");
    appState.setSelectedElementIds({"A"});
    appState.setHasUnsavedChanges(true);
    const QList<KorvelElement> before = scene.elements();
    const FileMap files = appState.images().files();
    QSignalSpy replaced(&appState, &AppState::drawingReplaced);

    dialogs.choose(path("Bad.korvel"));
    open();
    // Cancels a second open after the failed one. The failure count must stay at one, which shows
    // that cancelling is not reported.
    dialogs.cancel();
    open();

    EXPECT_EQ(scene.elements(), before);
    EXPECT_EQ(appState.images().files(), files);
    EXPECT_EQ(appState.currentFileURL(), QUrl::fromLocalFile(path("Plan.korvel")));
    EXPECT_EQ(appState.documentName(), "Mine");
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{"A"});
    EXPECT_TRUE(appState.hasUnsavedChanges());
    EXPECT_EQ(replaced.count(), 0);
    // The user is told once, for the file that could not be opened; the
    // cancelled panel says nothing.
    expectOneFailure(FileFailure::Action::open, path("Bad.korvel"),
                     GetParam().contents ? FileResult::notADrawing().reason() : QString());
}

// Missing fails on reading, so its reason is left open. The other three can be read but must all
// be refused as not a drawing, including the one that is valid JSON with an unknown element type.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenBadFileTest,
    ::testing::Values(
        BadFileCase{"Missing", std::nullopt},
        BadFileCase{"NotJson", QByteArray("plain text")},
        BadFileCase{"UnknownElementType",
                    QByteArray(R"({"type":"korvel","version":2,"source":"Korvel","appState":{"viewBackgroundColor":"#ffffff"},
                        "elements":[{"id":"A","type":"hexagon","x":0,"y":0,"width":1,"height":1}]})")},
        BadFileCase{"Empty", QByteArray()}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExportCase {
    const char* name;
    bool png;
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class ExportTest : public FileOperationsTest, public ::testing::WithParamInterface<ExportCase> {
protected:
    void exportImage()
    {
        if (GetParam().png)
            appState.exportPNG(scene, dialogs);
        else
            appState.exportSVG(scene, dialogs);
    }
    // Serves both as the file the scripted panel chooses and as the name AppState is expected to
    // propose.
    QString fileName() const { return GetParam().png ? "drawing.png" : "drawing.svg"; }
};

TEST_P(ExportTest, RendersNowAndAsksOnceTheCommandHasReturned)
{
    appState.setSelectedElementIds({"A"});
    appState.setHasUnsavedChanges(true);
    dialogs.choose(path(fileName()));
    exportImage();
    // The command has returned but posted events have not been delivered, so no panel may have
    // come up yet.
    EXPECT_TRUE(dialogs.requests().isEmpty());

    // What is written is the drawing as it was when the command ran.
    const QList<KorvelElement> exported = scene.elements();
    // Emptying the scene between the command and the panel would give a different image if
    // rendering waited for the panel.
    scene.setElements({});
    runQueuedPanels();

    ASSERT_EQ(dialogs.requests().size(), 1);
    const auto& request = dialogs.requests().first().request;
    EXPECT_EQ(request.proposedName, fileName());
    EXPECT_EQ(request.defaultSuffix, GetParam().png ? "png" : "svg");
    const QByteArray written = folder.read(fileName());
    if (GetParam().png) {
        // A spans x 0 to 10 and B 40 to 50, so the content is 50 by 10. Padding of 20 on each side
        // makes it 90 by 50, and scale 2 gives 180 by 100.
        const QImage image = QImage::fromData(written, "PNG");
        // Two 10-unit squares 40 apart, padded by 20, at scale 2.
        EXPECT_EQ(image.size(), QSize(180, 100));
    } else {
        // Compared with the list kept from before the scene was emptied.
        EXPECT_EQ(written, SVGExporter::exportImage(exported, 20).toUtf8());
    }
    // An export is not a save: it neither adopts the file nor clears the unsaved mark.
    EXPECT_FALSE(appState.currentFileURL());
    EXPECT_TRUE(appState.hasUnsavedChanges());
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{"A"});
    EXPECT_TRUE(failures.isEmpty());
}

TEST_P(ExportTest, AFailedWriteIsReported)
{
    // As kUnwritableName: an existing file whose temporary sibling's name is too long.
    const QString name = QString(245, QLatin1Char('n')) + (GetParam().png ? ".png" : ".svg");
    // With a four-character suffix the name has 249 characters, so the temporary sibling must add
    // at least seven to pass the usual limit of 255. The old contents show whether the target was
    // touched.
    folder.write(name, "old");
    dialogs.choose(path(name));
    exportImage();
    runQueuedPanels();
    expectOneFailure(FileFailure::Action::exportImage, path(name));
    EXPECT_EQ(folder.read(name), "old");
}

TEST_P(ExportTest, CancellingWritesNothing)
{
    dialogs.cancel();
    exportImage();
    runQueuedPanels();
    // One request proves that the panel did come up and was cancelled, rather than being skipped.
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_TRUE(folder.entries().isEmpty());
    EXPECT_TRUE(failures.isEmpty());
}

TEST_P(ExportTest, AnEmptyDrawingGivesNoPNGButAnEmptySVG)
{
    scene.setElements({});
    dialogs.choose(path(fileName()));
    exportImage();
    runQueuedPanels();
    if (GetParam().png) {
        // For PNG the failure comes before any panel, so the chosen path goes unused and the
        // report carries the proposed name, not a full path.
        EXPECT_TRUE(dialogs.requests().isEmpty());
        EXPECT_TRUE(folder.entries().isEmpty());
        expectOneFailure(FileFailure::Action::exportImage, "drawing.png", FileResult::emptyDrawing().reason());
    } else {
        EXPECT_EQ(folder.read(fileName()), SVGExporter::exportImage(Scene().elements(), 20).toUtf8());
    }
}

TEST_P(ExportTest, APanelWhoseWindowHasClosedNeverComesUp)
{
    // Held by pointer so that it can be destroyed while the export's panel is still queued.
    auto closing = std::make_unique<test::ScriptedFileDialogs>();
    closing->choose(path(fileName()));
    if (GetParam().png)
        appState.exportPNG(scene, *closing);
    else
        appState.exportSVG(scene, *closing);
    // Must come after the export call and before the queue runs. Had the panel still come up, the
    // path chosen above would have led to a file in the folder.
    closing.reset();
    runQueuedPanels();
    EXPECT_TRUE(folder.entries().isEmpty());
}

// Runs each ExportTest case once per format.
INSTANTIATE_TEST_SUITE_P(Formats, ExportTest, ::testing::Values(ExportCase{"PNG", true}, ExportCase{"SVG", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvel
