/*
 * Checks how a picture gets from a file panel onto the canvas: its size, its place, its stored
 * bytes and what remains when an attempt fails. The fixture installs scripted panels and picks the
 * image tool; a test then scripts the panel's answer, clicks, and delivers posted events, because
 * the panel opens only after the click has been handled. A success adds one selected element and
 * one undo step. Success or failure, the select tool is active afterwards.
 */
#include "CanvasWindow.h"
#include "ScriptedFileDialogs.h"

#include "canvas/ImagePlacement.h"
#include "document/ImageStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvel {
namespace {

struct PlacementCase {
    QSizeF natural;
    QSizeF placed;
};

class ImagePlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ImagePlacementTest, TheLongerSideIsAtMostFourHundred)
{
    EXPECT_EQ(ImagePlacement::sizeFor(GetParam().natural), GetParam().placed);
}

// Sizes within the limit stay as they are; larger ones are scaled by 400 over the longer side, so
// 1000 x 500 shrinks by 0.4 to 400 x 200 and 100 x 800 halves to 50 x 400. If either side is zero
// or negative, the result is 200 x 200.
INSTANTIATE_TEST_SUITE_P(Sizes, ImagePlacementTest,
    ::testing::Values(PlacementCase{{1000, 500}, {400, 200}}, PlacementCase{{300, 100}, {300, 100}},
        PlacementCase{{400, 400}, {400, 400}}, PlacementCase{{100, 800}, {50, 400}},
        PlacementCase{{0, 0}, {200, 200}}, PlacementCase{{640, 0}, {200, 200}},
        PlacementCase{{-3, 50}, {200, 200}}));

class ImageInsertionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.view.setFileDialogs(&dialogs);
        window.appState.setActiveTool(ToolType::image);
    }
    // The file is closed, and its bytes flushed, when the QFile goes out of scope on return, so
    // the path is ready to be read.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // QImage::save() takes the format from the suffix of the name, which is how tests choose
    // between PNG and JPEG.
    QString writePicture(const QString& name, QSize size, QColor colour = QColor(200, 30, 40))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    // A click with the image tool; its panel comes up once the click has
    // been handled.
    void insertAt(QPointF at)
    {
        window.click(at);
        // No event loop runs in the test, so the posted request for the panel has to be delivered
        // by hand.
        QCoreApplication::sendPostedEvents();
    }
    // Also expects the select tool, since a failed attempt gives up the image tool just as a
    // successful one does.
    void expectNothingInserted()
    {
        EXPECT_TRUE(window.scene.elements().isEmpty());
        EXPECT_TRUE(window.history.undoStack().isEmpty());
        EXPECT_EQ(window.appState.activeTool(), ToolType::select);
        EXPECT_FALSE(window.view.isDragging());
    }

    // Members are destroyed in reverse order, so the window, whose view was given a pointer to
    // dialogs, goes before the dialogs do.
    QTemporaryDir folder;
    test::ScriptedFileDialogs dialogs;
    test::CanvasWindow window;
};

TEST_F(ImageInsertionTest, ALargePictureIsPlacedCentredOnTheClickAtFourHundred)
{
    dialogs.choose(writePicture("wide.png", {1000, 500}));
    insertAt({300, 250});
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].kind, test::ScriptedFileDialogs::Kind::open);
    EXPECT_TRUE(dialogs.requests()[0].request.nameFilters.join(' ').contains("*.webp"));

    ASSERT_EQ(window.scene.elements().size(), 1);
    const KorvelElement& e = window.scene.elements()[0];
    EXPECT_EQ(e.type, ElementType::image);
    // Scaled to 400 x 200 and centred on (300, 250), the box starts at (300 - 200, 250 - 100) =
    // (100, 150).
    EXPECT_EQ(QRectF(e.x, e.y, e.width, e.height), QRectF(100, 150, 400, 200));
    ASSERT_TRUE(e.fileId);
    EXPECT_TRUE(window.appState.images().files().contains(*e.fileId));
    EXPECT_EQ(window.appState.images().files()[*e.fileId].mimeType, "image/png");
    EXPECT_EQ(window.appState.selectedElementIds(), QSet<QString>{e.id});
    EXPECT_EQ(window.appState.activeTool(), ToolType::select);
    EXPECT_EQ(window.history.undoStack().size(), 1);
    EXPECT_EQ(window.view.cursor().shape(), Qt::ArrowCursor);

    // The picture itself shows, not its placeholder.
    const QImage shown = window.view.grab().toImage();
    // The click point is the centre of the picture. PNG keeps colours exactly, so the default fill
    // colour can be compared without a tolerance.
    EXPECT_EQ(shown.pixel(300, 250), qRgb(200, 30, 40));
}

TEST_F(ImageInsertionTest, ASmallPictureKeepsItsSize)
{
    dialogs.choose(writePicture("small.jpg", {300, 100}));
    insertAt({300, 250});
    ASSERT_EQ(window.scene.elements().size(), 1);
    const KorvelElement& e = window.scene.elements()[0];
    EXPECT_EQ(QRectF(e.x, e.y, e.width, e.height), QRectF(150, 200, 300, 100));
    EXPECT_EQ(window.appState.images().files()[*e.fileId].mimeType, "image/jpeg");
}

TEST_F(ImageInsertionTest, CancellingInsertsNothing)
{
    dialogs.cancel();
    insertAt({300, 250});
    EXPECT_EQ(dialogs.requests().size(), 1);
    expectNothingInserted();
}

TEST_F(ImageInsertionTest, BytesThatAreNoPictureInsertNothingAndStoreNothing)
{
    // The name ends in .png but the bytes are plain text, so the content decides. The store must
    // stay empty too, or the document would keep a file that no element uses.
    dialogs.choose(writeFile("fake.png", "this is not a picture"));
    insertAt({300, 250});
    expectNothingInserted();
    EXPECT_TRUE(window.appState.images().files().isEmpty());
}

TEST_F(ImageInsertionTest, AFileThatCannotBeReadInsertsNothing)
{
    // The path lies in the temporary folder but no file was written there, so the panel succeeds
    // and the reading fails.
    dialogs.choose(folder.filePath("missing.png"));
    insertAt({300, 250});
    expectNothingInserted();
}

TEST_F(ImageInsertionTest, WithoutPanelsTheImageToolGivesWayToTheSelectTool)
{
    // Takes back the panels installed by SetUp(). Without them the view has nothing to ask, and
    // the tool still changes.
    window.view.setFileDialogs(nullptr);
    insertAt({300, 250});
    expectNothingInserted();
}

TEST_F(ImageInsertionTest, TheClickStartsNoGesture)
{
    dialogs.choose(writePicture("a.png", {50, 50}));
    window.clock.advance(1);
    window.press({300, 250});
    window.drag({400, 300});
    window.release({400, 300});
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.scene.elements().size(), 1);
    // The 50 wide picture is centred on the press: 300 - 25 = 275. Had the drag of 100 carried it
    // along, x would differ.
    EXPECT_DOUBLE_EQ(window.scene.elements()[0].x, 275) << "the drag moved nothing";
    EXPECT_EQ(window.history.undoStack().size(), 1);
}

TEST_F(ImageInsertionTest, ThePanelComesUpOnceTheClickHasBeenHandledAndOnlyOnce)
{
    dialogs.choose(writePicture("a.png", {50, 50}));
    window.press({300, 250});
    window.release({300, 250});
    // A second click before the request is delivered must not ask again. It would have centred the
    // picture on x = 100, giving 75 rather than 275.
    window.click({100, 100});
    EXPECT_TRUE(dialogs.requests().isEmpty()) << "no panel inside the click's handler";

    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dialogs.requests().size(), 1);
    ASSERT_EQ(window.scene.elements().size(), 1);
    EXPECT_DOUBLE_EQ(window.scene.elements()[0].x, 275) << "placed at the click that asked";
}

} // namespace
} // namespace korvel
