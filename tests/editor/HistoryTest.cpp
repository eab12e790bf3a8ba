/*
 * Drives an undo history over a scene and an editor state and checks what each capture records,
 * merges or discards. The usual path is to change the scene or the selection, move a fake clock
 * on, capture, then undo and redo and compare what the scene holds. The first capture of a test
 * takes the baseline that later ones are compared with, so what was there before it cannot be
 * undone. The time between captures decides whether a change joins the entry on top or starts a
 * new one. Parameterised suites repeat one sequence over merge gaps, merged edits and ways for an
 * image to leave the store.
 */
#include "ElementFactory.h"
#include "FakeClock.h"
#include "TempSettings.h"

#include "document/Scene.h"
#include "document/ImageStore.h"
#include "editor/AppState.h"
#include "editor/History.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::element;
using test::idsOf;

class HistoryTest : public ::testing::Test {
protected:
    void capture() { history.capture(scene, appState); }
    // Time moves before the capture, so the argument is the gap between this capture and the one
    // before it.
    void captureAfter(double seconds)
    {
        clock.advance(seconds);
        capture();
    }
    void undo() { history.undo(scene, appState); }
    void redo() { history.redo(scene, appState); }
    void moveX(const QString& id, double x)
    {
        KorvelElement e = *scene.getElement(id);
        e.x = x;
        scene.updateElement(e);
    }

    // Members are built in the order they are declared: settings has to come before appState,
    // which takes its preferences, and clock before history, which is built on it.
    test::TempSettings settings;
    // Small times keep the gaps exact: at today's seconds since 1970 a double
    // cannot tell 0.3 from 0.29999995.
    test::FakeClock clock{0.0};
    Scene scene;
    AppState appState{settings.preferences()};
    History history{clock};
};

// The element is already in the scene when the first capture runs, so it belongs to the baseline:
// no entry is made, and the undo that follows finds nothing to take back.
TEST_F(HistoryTest, FirstCaptureOnlyTakesTheBaseline)
{
    scene.addElement(element("A"));
    capture();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(appState.hasUnsavedChanges());
    EXPECT_EQ(appState.saveStatusText(), "Not saved yet");

    undo();
    EXPECT_EQ(idsOf(scene.elements()), QStringList{"A"});
    EXPECT_FALSE(history.canRedo());
}

struct MergeCase {
    // Seconds between the capture of A and that of B; a negative value turns the clock back.
    double gap;
    qsizetype entries;
};

// gtest finds PrintTo through the namespace of its argument, so it has to stand beside the struct.
// Without it a failing case is shown as raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << "gap " << c.gap; }

class HistoryMergeTest : public HistoryTest, public ::testing::WithParamInterface<MergeCase> {};

// A is captured at 1.0 and B at 1.0 plus the gap. At 1.2999 both share one entry and a single undo
// empties the scene; at 1.3 the limit is reached, B gets its own entry and undo leaves A. A clock
// set back by 5 seconds merges too.
TEST_P(HistoryMergeTest, CapturesCloserThanThreeTenthsOfASecondMerge)
{
    capture();
    scene.addElement(element("A"));
    captureAfter(1.0);
    scene.addElement(element("B"));
    captureAfter(GetParam().gap);
    ASSERT_EQ(history.undoStack().size(), GetParam().entries);

    undo();
    const QStringList left = GetParam().entries == 1 ? QStringList{} : QStringList{"A"};
    EXPECT_EQ(idsOf(scene.elements()), left);
}

INSTANTIATE_TEST_SUITE_P(Gaps, HistoryMergeTest,
                         ::testing::Values(MergeCase{0.25, 1}, MergeCase{0.2999, 1}, MergeCase{0.3, 2},
                                           MergeCase{1.0, 2}, MergeCase{-5.0, 1}));

TEST_F(HistoryTest, SelectionOnlyChangeIsAnEntryThatMarksTheDrawingChanged)
{
    scene.addElement(element("A"));
    capture();
    appState.setSelectedElementIds({"A"});
    // Created after A was added, so it counts writes by the capture, the undo and the redo alone.
    // A selection change must cause none of them.
    QSignalSpy elementWrites(&scene, &Scene::elementsChanged);
    captureAfter(1);

    ASSERT_EQ(history.undoStack().size(), 1);
    // This refers to the entry on the stack, so it is read before the undo below takes that entry
    // off.
    const Delta& entry = history.undoStack().last();
    EXPECT_TRUE(entry.parts.isEmpty());
    ASSERT_TRUE(entry.appStateChanges);
    EXPECT_EQ(entry.appStateChanges->old.selectedElementIds, QSet<QString>{});
    EXPECT_EQ(entry.appStateChanges->newValue.selectedElementIds, QSet<QString>{"A"});
    EXPECT_TRUE(appState.hasUnsavedChanges());

    undo();
    EXPECT_TRUE(appState.selectedElementIds().isEmpty());
    redo();
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{"A"});
    EXPECT_EQ(elementWrites.count(), 0);
}

// The undo also moves the baseline back, so the next capture compares an empty scene with an empty
// scene. Were it still compared with the scene that held A, it would record a removal and lose the
// redo entry.
TEST_F(HistoryTest, CaptureWithNothingChangedLeavesBothStacks)
{
    capture();
    scene.addElement(element("A"));
    captureAfter(1);
    undo();
    QSignalSpy undoWrites(&history, &History::undoStackChanged);
    QSignalSpy redoWrites(&history, &History::redoStackChanged);

    captureAfter(1);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoStack().size(), 1);
    EXPECT_EQ(undoWrites.count() + redoWrites.count(), 0);
}

// The entry made after the undo holds B alone, because the comparison starts from the scene
// without A.
TEST_F(HistoryTest, RecordingCaptureEmptiesTheRedoStack)
{
    capture();
    scene.addElement(element("A"));
    captureAfter(1);
    undo();
    ASSERT_TRUE(history.canRedo());

    scene.addElement(element("B"));
    captureAfter(1);
    EXPECT_FALSE(history.canRedo());
    ASSERT_EQ(history.undoStack().size(), 1);
    EXPECT_EQ(idsOf(history.undoStack().last().addedElements()), QStringList{"B"});
}

// Undo does not restore an element's place in the list: it appends B, so A, B, C comes back as A,
// C, B.
TEST_F(HistoryTest, UndoPutsAnElementRemovedFromTheMiddleBackOnTop)
{
    scene.setElements({element("A"), element("B"), element("C")});
    capture();
    scene.removeElement("B");
    captureAfter(1);

    undo();
    EXPECT_EQ(idsOf(scene.elements()), (QStringList{"A", "C", "B"}));
    redo();
    EXPECT_EQ(idsOf(scene.elements()), (QStringList{"A", "C"}));
}

// For the last element, appending is also the right place, so the scene comes back exactly. The
// final check compares whole records, not just ids.
TEST_F(HistoryTest, UndoThenRedoOfTheTopmostElementRestoresTheScene)
{
    scene.setElements({element("A"), element("B")});
    capture();
    scene.addElement(element("C", 7));
    const QList<KorvelElement> drawn = scene.elements();
    captureAfter(1);

    undo();
    EXPECT_EQ(idsOf(scene.elements()), (QStringList{"A", "B"}));
    redo();
    EXPECT_EQ(scene.elements(), drawn);
}

// deleteElement keeps the record and flags it, so the entry holds a modification instead of a
// removal, and undo clears the flag while B stays at index 1.
TEST_F(HistoryTest, SoftDeleteIsUndoneInPlace)
{
    scene.setElements({element("A"), element("B"), element("C")});
    capture();
    scene.deleteElement("B");
    captureAfter(1);
    ASSERT_EQ(history.undoStack().last().modifiedElements().size(), 1);

    undo();
    EXPECT_EQ(idsOf(scene.elements()), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(scene.elements()[1].isDeleted);
}

TEST_F(HistoryTest, UndoOnAnEmptyStackChangesNothing)
{
    capture();
    scene.addElement(element("A"));
    captureAfter(1);
    undo();
    // The spies start after the first undo, which emptied the undo stack, so they see only what
    // the second one does.
    QSignalSpy undoWrites(&history, &History::undoStackChanged);
    QSignalSpy redoWrites(&history, &History::redoStackChanged);
    QSignalSpy elementWrites(&scene, &Scene::elementsChanged);

    undo();
    EXPECT_EQ(history.redoStack().size(), 1);
    EXPECT_EQ(undoWrites.count() + redoWrites.count() + elementWrites.count(), 0);
}

// A is captured at 1, B at 2 and C at 2.1. The undo takes off B's entry and leaves A's on top. C
// joins it because the last capture was 0.1 seconds ago, although A's own capture is 1.1 seconds
// old. One undo then removes both A and C.
TEST_F(HistoryTest, ChangeSoonAfterAnUndoMergesIntoTheEntryNowOnTop)
{
    capture();
    scene.addElement(element("A"));
    captureAfter(1);
    scene.addElement(element("B"));
    captureAfter(1);
    undo();

    scene.addElement(element("C"));
    captureAfter(0.1);
    ASSERT_EQ(history.undoStack().size(), 1);
    undo();
    EXPECT_TRUE(scene.elements().isEmpty());
}

// One entry swaps 200 elements for 200 others. Writing them one by one would emit elementsChanged
// hundreds of times; undo and redo each have to build the whole list and write it once. The spy's
// count adds up, hence 1 and then 2.
TEST_F(HistoryTest, UndoAndRedoOfAnExchangeWriteTheSceneOnce)
{
    QList<KorvelElement> before, after;
    for (int i = 0; i < 200; ++i) {
        before.append(element(QStringLiteral("old%1").arg(i)));
        after.append(element(QStringLiteral("new%1").arg(i)));
    }
    scene.setElements(before);
    capture();
    scene.setElements(after);
    captureAfter(1);
    QSignalSpy elementWrites(&scene, &Scene::elementsChanged);

    undo();
    EXPECT_EQ(elementWrites.count(), 1);
    EXPECT_EQ(scene.elements(), before);
    redo();
    EXPECT_EQ(elementWrites.count(), 2);
    EXPECT_EQ(scene.elements(), after);
}

// Captures 0.1 seconds apart merge into one entry, whose undo must give back
// the records from before its first capture.
struct MergedCase {
    // Doubles as the gtest case name, so it may hold only letters, digits and underscores.
    const char* name;
    QList<KorvelElement> base;
    // Each step gets a capture of its own, 0.1 seconds after the one before.
    std::vector<std::function<void(Scene&)>> steps;
    QList<KorvelElement> afterUndo;
    QList<KorvelElement> afterRedo;
};

void PrintTo(const MergedCase& c, std::ostream* os) { *os << c.name; }

// Takes the element by value, so the shared constants below keep their own x.
KorvelElement movedTo(KorvelElement e, double x)
{
    e.x = x;
    return e;
}

const KorvelElement kA = element("A");
const KorvelElement kB = element("B");
const KorvelElement kX = element("X");

class HistoryMergedUndoTest : public HistoryTest, public ::testing::WithParamInterface<MergedCase> {};

// The first step comes only 0.1 seconds after the baseline but still opens an entry, since the
// stack has none to join. The later step merges into that one.
TEST_P(HistoryMergedUndoTest, UndoRestoresTheStateBeforeTheEntry)
{
    const MergedCase& c = GetParam();
    scene.setElements(c.base);
    capture();
    for (const auto& step : c.steps) {
        step(scene);
        captureAfter(0.1);
    }
    ASSERT_EQ(history.undoStack().size(), 1);

    undo();
    EXPECT_EQ(scene.elements(), c.afterUndo);
    redo();
    EXPECT_EQ(scene.elements(), c.afterRedo);
}

// ModifyTwice goes through x 5 to 9: undo skips back over the 5 and redo lands on 9. AddThenRemove
// keeps its entry although its two steps cancel out. ModifyThenRemove brings A back as it was
// before the move to 5, but after B, since restored elements are appended.
INSTANTIATE_TEST_SUITE_P(
    Sequences, HistoryMergedUndoTest,
    ::testing::Values(
        MergedCase{"AddThenRemove",
                   {kA},
                   {[](Scene& s) { s.addElement(kX); }, [](Scene& s) { s.removeElement("X"); }},
                   {kA},
                   {kA}},
        MergedCase{"ModifyTwice",
                   {kA, kB},
                   {[](Scene& s) { s.updateElement(movedTo(kA, 5)); },
                    [](Scene& s) { s.updateElement(movedTo(kA, 9)); }},
                   {kA, kB},
                   {movedTo(kA, 9), kB}},
        MergedCase{"ModifyThenRemove",
                   {kA, kB},
                   {[](Scene& s) { s.updateElement(movedTo(kA, 5)); }, [](Scene& s) { s.removeElement("A"); }},
                   {kB, kA},
                   {kB}},
        MergedCase{"AddThenModify",
                   {kA},
                   {[](Scene& s) { s.addElement(kX); }, [](Scene& s) { s.updateElement(movedTo(kX, 3)); }},
                   {kA},
                   {kA, movedTo(kX, 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// An image whose element is gone from the drawing can leave the store (a
// pruning save, a new drawing, another document); undo and redo that bring
// the element back must bring its bytes back too.
struct ImageEvictionCase {
    const char* name;
    // Gets the scene as well, because a pruning save decides by the elements still in it.
    std::function<void(Scene&, ImageStore&)> evict;
};

void PrintTo(const ImageEvictionCase& c, std::ostream* os) { *os << c.name; }

class HistoryImageTest : public HistoryTest, public ::testing::WithParamInterface<ImageEvictionCase> {};

KorvelElement showing(const QString& fileId)
{
    KorvelElement e = element("IMG");
    e.type = ElementType::image;
    e.fileId = fileId;
    return e;
}

// The eviction has to follow the undo: with the element still in the scene, pruning would keep its
// image. The assertion after it proves that the image is gone, so the comparison after the redo
// can pass only if the history put the bytes back.
TEST_P(HistoryImageTest, RestoredElementsGetTheirImagesBack)
{
    ImageStore& images = appState.images();
    images.replaceAll({{"F", BinaryFileData{"F", "image/png", "data:image/png;base64,AAAA", 5}}});
    const FileMap inserted = images.files();
    capture();
    scene.addElement(showing("F"));
    captureAfter(1);

    undo();
    GetParam().evict(scene, images);
    ASSERT_FALSE(images.files().contains("F"));
    redo();
    EXPECT_EQ(images.files().value("F"), inserted.value("F"));

    // The same on the way back: the element leaves, the image is dropped,
    // and undo brings both back.
    scene.removeElement("IMG");
    captureAfter(1);
    GetParam().evict(scene, images);
    ASSERT_FALSE(images.files().contains("F"));
    undo();
    EXPECT_EQ(images.files().value("F"), inserted.value("F"));
}

INSTANTIATE_TEST_SUITE_P(
    Evictions, HistoryImageTest,
    ::testing::Values(ImageEvictionCase{"PruningSave", [](Scene& s, ImageStore& i) { i.retain(s.elements()); }},
                      ImageEvictionCase{"NewDrawing", [](Scene&, ImageStore& i) { i.clear(); }},
                      ImageEvictionCase{"OtherDocument", [](Scene&, ImageStore& i) { i.replaceAll({}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryTest, RepeatedIdsFollowTheFirstMatch)
{
    const KorvelElement first = element("D", 0);
    const KorvelElement second = element("D", 1);
    const KorvelElement other = element("A");
    scene.setElements({first, second, other});
    const QList<KorvelElement> original = scene.elements();
    capture();

    // Works by index, so it changes the first D and leaves the second alone. Undo and redo have to
    // write to that same one.
    scene.mutateElement(0, [](KorvelElement& e) { e.x = 5; });
    captureAfter(1);
    undo();
    EXPECT_EQ(scene.elements(), original);
    redo();
    EXPECT_EQ(scene.elements()[0].x, 5);
    EXPECT_EQ(scene.elements()[1], second);

    undo();
    // Removes both elements called D, yet the entry lists the id once. Undo appends both in their
    // old order, so D, D, A becomes A, D, D.
    scene.removeElement("D");
    captureAfter(1);
    ASSERT_EQ(history.undoStack().size(), 1);
    EXPECT_EQ(history.undoStack().last().removedElementIds(), QStringList{"D"});
    undo();
    EXPECT_EQ(scene.elements(), (QList<KorvelElement>{other, first, second}));
}

} // namespace
} // namespace korvel
