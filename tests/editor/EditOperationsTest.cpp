/*
 * Checks duplicate, copy and paste, lock and unlock as AppState applies them to a Scene and
 * records them in the undo history. A typical test fills the scene, sets the selection, captures a
 * starting state, moves the clock and runs one operation, then compares elements, selection and
 * undo stack. The clock matters because steps made close together merge into one undo entry.
 * Operations with nothing to do must leave the history alone. A last group follows what copies
 * refer to: bindings to other elements, and image files.
 */
#include "EditorWindow.h"
#include "ElementFactory.h"
#include "ElementPrinting.h"

#include "document/ImageStore.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::element;
using test::idsOf;

// A copy is its source with a new identity, moved by (20, 20), at version 1.
void expectCopyOf(const KorvelElement& copy, const KorvelElement& source)
{
    // Ids must be upper-case UUIDs without braces.
    static const QRegularExpression upperUuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    EXPECT_TRUE(upperUuid.match(copy.id).hasMatch()) << copy.id.toStdString();
    EXPECT_NE(copy.id, source.id);
    EXPECT_NE(copy.seed, source.seed);
    EXPECT_NE(copy.versionNonce, source.versionNonce);
    EXPECT_GE(copy.seed, 1);
    EXPECT_GE(copy.versionNonce, 1);
    // Starting from the source and overwriting just the permitted differences makes the final
    // comparison cover the remaining fields too. A source at (50, 10) must give a copy at (70, 30)
    // with the same colour, groups and size.
    KorvelElement expected = source;
    expected.id = copy.id;
    expected.x = source.x + 20;
    expected.y = source.y + 20;
    expected.seed = copy.seed;
    expected.version = 1;
    expected.versionNonce = copy.versionNonce;
    EXPECT_EQ(copy, expected);
}

// Builds an element with a history: version 7 makes the reset to 1 visible in a copy, and the
// colour and group show that those are carried over.
KorvelElement worn(const QString& id, double x, double y)
{
    KorvelElement e = element(id, x);
    e.y = y;
    e.version = 7;
    e.strokeColor = "#e03131";
    e.groupIds = {"G"};
    return e;
}

class EditOperationsTest : public ::testing::Test, protected test::EditorWindow {
protected:
    void duplicate() { appState.duplicateSelected(scene, history); }
    // Takes no history, since copying changes the clipboard and not the scene.
    void copy() { appState.copySelected(scene); }
    void paste() { appState.pasteFromClipboard(scene, history); }
    void lock() { appState.lockSelected(scene, history); }
    void unlockAll() { appState.unlockAll(scene, history); }
    // The scene from index `from` on.
    QList<KorvelElement> from(qsizetype from) const { return scene.elements().mid(from); }
};

struct DuplicateCase {
    const char* name;
    // A set has no order, so the order of the copies has to come from the scene.
    QSet<QString> selection;
    QStringList deleted;
    // Source ids in the order their copies should appear; empty when nothing should be copied.
    QStringList copiedSources;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class DuplicateTest : public EditOperationsTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTest, CopiesTheSelectedElementsOnTopInSceneOrder)
{
    const DuplicateCase& c = GetParam();
    scene.setElements({worn("A", 0, 0), worn("B", 50, 10), worn("C", 90, 30)});
    for (const QString& id : c.deleted)
        scene.deleteElement(id);
    // Selected after the deletions, so that a case can have a deleted element in its selection.
    appState.setSelectedElementIds(c.selection);
    capture();
    const QList<KorvelElement> before = scene.elements();
    const qsizetype entriesBefore = history.undoStack().size();
    // A full second keeps the duplicate from merging with the captured state into one undo entry.
    clock.advance(1);

    duplicate();

    // Copies are appended, so whatever lies past the old length is new.
    const QList<KorvelElement> copies = from(before.size());
    ASSERT_EQ(copies.size(), c.copiedSources.size());
    EXPECT_EQ(scene.elements().mid(0, before.size()), before);
    QSet<QString> copyIds;
    for (qsizetype i = 0; i < copies.size(); ++i) {
        expectCopyOf(copies[i], *scene.getElement(c.copiedSources[i]));
        copyIds.insert(copies[i].id);
    }
    // With nothing to copy, the old selection stays, even if it names deleted elements, and no
    // undo entry is added. The undo check below would have no step to take back.
    if (c.copiedSources.isEmpty()) {
        EXPECT_EQ(appState.selectedElementIds(), c.selection);
        EXPECT_EQ(history.undoStack().size(), entriesBefore);
        return;
    }
    EXPECT_EQ(appState.selectedElementIds(), copyIds);
    EXPECT_EQ(history.undoStack().size(), entriesBefore + 1);
    EXPECT_TRUE(appState.canUndo());

    // One undo takes away the copies and also brings back the selection that the duplicate had
    // replaced.
    undo();
    EXPECT_EQ(scene.elements(), before);
    EXPECT_EQ(appState.selectedElementIds(), c.selection);
}

// The first case selects C and A but expects A then C, which is scene order. Deleted and unknown
// ids are skipped without stopping the others from being copied.
INSTANTIATE_TEST_SUITE_P(
    Selections, DuplicateTest,
    ::testing::Values(DuplicateCase{"two of three", {"C", "A"}, {}, {"A", "C"}},
                      DuplicateCase{"deleted ones are passed over", {"A", "B"}, {"B"}, {"A"}},
                      DuplicateCase{"unknown ids are passed over", {"B", "X"}, {}, {"B"}},
                      DuplicateCase{"nothing selected", {}, {}, {}},
                      DuplicateCase{"only deleted selected", {"C"}, {"C"}, {}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(EditOperationsTest, DuplicateKeepsTheLockAndDrawsANewWobbleEachTime)
{
    KorvelElement source = worn("A", 0, 0);
    source.locked = true;
    scene.setElements({source});
    appState.setSelectedElementIds({"A"});
    duplicate();
    // Duplicating moved the selection to the copy. Without selecting A again, the second call
    // would copy the copy and land at x 40 instead of 20.
    appState.setSelectedElementIds({"A"});
    duplicate();
    ASSERT_EQ(scene.elements().size(), 3);
    EXPECT_TRUE(scene.elements()[1].locked);
    // Both copies come from the same source, yet each gets a seed of its own.
    EXPECT_NE(scene.elements()[1].seed, scene.elements()[2].seed);
    EXPECT_EQ(scene.elements()[1].x, scene.elements()[2].x);
}

TEST_F(EditOperationsTest, PasteCopiesTheElementsAsTheyWereWhenCopied)
{
    scene.setElements({worn("A", 0, 0), worn("B", 50, 10)});
    appState.setSelectedElementIds({"B", "A"});
    copy();
    // The clipboard holds the elements in scene order with their original ids and positions; new
    // ids and the offset are applied when pasting.
    const QList<KorvelElement> copied = scene.elements();
    EXPECT_EQ(appState.clipboard(), copied);

    // Moving the sources afterwards changes neither the clipboard nor the paste.
    scene.mutateElements([](QList<KorvelElement>& elements) {
        for (KorvelElement& e : elements)
            e.x += 300;
    });
    // Records the moved elements, so undoing a paste returns to this state and not to the one
    // before the move.
    capture();
    clock.advance(1);
    paste();
    const QList<KorvelElement> afterFirst = scene.elements();
    clock.advance(1);
    paste();

    EXPECT_EQ(appState.clipboard(), copied);
    // Two sources come first, then two copies from the first paste at index 2, then two from the
    // second at index 4.
    const QList<KorvelElement> first = scene.elements().mid(2, 2);
    const QList<KorvelElement> second = from(4);
    ASSERT_EQ(second.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        expectCopyOf(first[i], copied[i]);
        // The second paste is also 20 away from the copied position, not 40: pasting leaves the
        // clipboard as it was.
        expectCopyOf(second[i], copied[i]);
        EXPECT_NE(first[i].id, second[i].id);
    }
    EXPECT_EQ(appState.selectedElementIds(), (QSet<QString>{second[0].id, second[1].id}));
    // One entry for the capture and one for each paste, since the pastes are a second apart.
    EXPECT_EQ(history.undoStack().size(), 3);

    undo();
    // Undo removes just the second paste and selects the first paste's copies again.
    EXPECT_EQ(scene.elements(), afterFirst);
    EXPECT_EQ(appState.selectedElementIds(), (QSet<QString>{first[0].id, first[1].id}));
}

TEST_F(EditOperationsTest, TwoQuickPastesAreOneUndoStep)
{
    scene.setElements({element("A")});
    appState.setSelectedElementIds({"A"});
    copy();
    capture();
    clock.advance(1);
    paste();
    // A tenth of a second is close enough for the two pastes to merge, so the single undo below
    // removes both copies.
    clock.advance(0.1);
    paste();
    ASSERT_EQ(scene.elements().size(), 3);

    undo();
    EXPECT_EQ(idsOf(scene.elements()), QStringList{"A"});
}

TEST_F(EditOperationsTest, CopyWithNothingSelectedEmptiesTheClipboardAndPasteThenDoesNothing)
{
    scene.setElements({element("A"), element("B")});
    appState.setSelectedElementIds({"A"});
    copy();
    ASSERT_EQ(appState.clipboard().size(), 1);
    scene.deleteElement("A");
    // No live element is selected now, so this copy replaces the clipboard with an empty list
    // instead of keeping the earlier A.
    copy();
    EXPECT_TRUE(appState.clipboard().isEmpty());

    appState.setSelectedElementIds({});
    capture();
    const qsizetype entries = history.undoStack().size();
    // Attached after the setup, so any signal it counts comes from the paste.
    QSignalSpy sceneWrites(&scene, &Scene::elementsChanged);
    clock.advance(1);
    paste();
    EXPECT_EQ(sceneWrites.count(), 0);
    EXPECT_EQ(history.undoStack().size(), entries);
}

TEST_F(EditOperationsTest, LockLocksTheSelectionIncludingDeletedOnesAndClearsIt)
{
    KorvelElement deleted = element("C");
    // Set directly, so the element is in the scene and marked as deleted from the start.
    deleted.isDeleted = true;
    scene.setElements({element("A"), element("B"), deleted});
    appState.setSelectedElementIds({"A", "C"});
    capture();
    const qsizetype entries = history.undoStack().size();
    clock.advance(1);
    QSignalSpy selectionWrites(&appState, &AppState::selectedElementIdsChanged);

    lock();

    EXPECT_TRUE(scene.elements()[0].locked);
    EXPECT_FALSE(scene.elements()[1].locked);
    // Unlike duplicate, lock does not pass over deleted elements.
    EXPECT_TRUE(scene.elements()[2].locked);
    EXPECT_TRUE(appState.selectedElementIds().isEmpty());
    // The selection is cleared in a single write, so listeners are told once.
    EXPECT_EQ(selectionWrites.count(), 1);
    ASSERT_EQ(history.undoStack().size(), entries + 1);
    EXPECT_TRUE(appState.canUndo());

    undo();
    EXPECT_FALSE(scene.elements()[0].locked);
    EXPECT_FALSE(scene.elements()[2].locked);
    // The undo entry covers the selection as well as the locks, so the deleted element is selected
    // again too.
    EXPECT_EQ(appState.selectedElementIds(), (QSet<QString>{"A", "C"}));
}

TEST_F(EditOperationsTest, LockWithNothingSelectedRecordsNothing)
{
    scene.setElements({element("A")});
    capture();
    const qsizetype entries = history.undoStack().size();
    QSignalSpy sceneWrites(&scene, &Scene::elementsChanged);
    // Without this pause, a step recorded by mistake could merge into the captured one and leave
    // the count unchanged.
    clock.advance(1);
    lock();
    EXPECT_EQ(sceneWrites.count(), 0);
    EXPECT_FALSE(scene.elements()[0].locked);
    EXPECT_EQ(history.undoStack().size(), entries);
}

struct UnlockCase {
    const char* name;
    // One flag per element, by index; the element at index 2 is also marked as deleted.
    QList<bool> locked;
    // Whether unlocking should add an undo entry, which is the case when at least one element was
    // locked.
    bool records;
};

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class UnlockAllTest : public EditOperationsTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockAllTest, UnlocksEverythingInOneStepOrRecordsNothing)
{
    const UnlockCase& c = GetParam();
    QList<KorvelElement> elements;
    for (qsizetype i = 0; i < c.locked.size(); ++i) {
        KorvelElement e = element(QString::number(i));
        e.locked = c.locked[i];
        e.isDeleted = i == 2;
        elements.append(e);
    }
    scene.setElements(elements);
    // Selects just the first element, to show that unlocking reaches beyond the selection and
    // leaves it as it is.
    appState.setSelectedElementIds({"0"});
    capture();
    const QList<KorvelElement> before = scene.elements();
    // Leave a redo entry behind: only a recorded step may drop it.
    scene.addElement(element("X"));
    clock.advance(1);
    capture();
    // Takes back the added element, leaving one undo entry and one redo entry.
    undo();
    clock.advance(1);

    unlockAll();

    for (const KorvelElement& e : scene.elements())
        EXPECT_FALSE(e.locked) << e.id.toStdString();
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{"0"});
    // The single entry left by the setup grows to two if unlocking recorded a step. Recording also
    // drops the redo entry, and appState must agree with the history about that.
    EXPECT_EQ(history.undoStack().size(), c.records ? 2 : 1);
    EXPECT_EQ(history.canRedo(), !c.records);
    EXPECT_EQ(appState.canRedo(), !c.records);
    if (c.records) {
        undo();
        EXPECT_EQ(scene.elements(), before);
    }
}

// The middle cases lock one element each: first one outside the selection, then the deleted one.
// Either is enough to make a step worth recording.
INSTANTIATE_TEST_SUITE_P(Scenes, UnlockAllTest,
                         ::testing::Values(UnlockCase{"none locked", {false, false, false}, false},
                                           UnlockCase{"unselected locked", {false, true, false}, true},
                                           UnlockCase{"deleted locked", {false, false, true}, true},
                                           UnlockCase{"all locked", {true, true, true}, true}),
                         [](const auto& info) { return std::to_string(info.index); });

// Bindings between elements copied together follow the copies; bindings to
// elements left behind are dropped.
struct BindingCase {
    const char* name;
    QSet<QString> selection;
    // Per copied source: the source id its start and end binding should name
    // (empty for none) and the source ids left in its bound elements.
    struct Expected {
        QString source;
        QString start;
        QString end;
        std::optional<QStringList> bound;
    };
    // In scene order, so entry i describes copy i.
    QList<Expected> expected;
};

void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

// The flag picks the route, paste or duplicate; both must treat bindings alike.
class CopiedBindingsTest : public EditOperationsTest,
                           public ::testing::WithParamInterface<std::tuple<BindingCase, bool>> {};

TEST_P(CopiedBindingsTest, CopiesAreTiedOnlyToEachOther)
{
    const auto& [c, viaPaste] = GetParam();
    KorvelElement s1 = element("S1", 0);
    // The shapes and the arrow refer to each other: S1 lists the arrow and a text, S2 lists the
    // arrow, and the arrow names S1 at its start and S2 at its end. Both directions have to be
    // rewritten in the copies.
    s1.boundElements = QList<BoundElement>{{"ARROW", "arrow"}, {"T", "text"}};
    KorvelElement s2 = element("S2", 200);
    s2.boundElements = QList<BoundElement>{{"ARROW", "arrow"}};
    KorvelElement arrow = KorvelElement::newArrow(QPointF(14, 5), QPointF(196, 5));
    // Replaces the arrow's own id with a fixed one that the cases and bindings can name.
    arrow.id = "ARROW";
    arrow.startBinding = ElementBinding{"S1", 0.25, 4};
    arrow.endBinding = ElementBinding{"S2", -0.5, 4};
    scene.setElements({s1, s2, arrow, element("T", 400)});
    appState.setSelectedElementIds(c.selection);
    if (viaPaste) {
        copy();
        paste();
    } else {
        duplicate();
    }

    // The scene holds four sources, so copies begin at index 4.
    const QList<KorvelElement> copies = from(4);
    ASSERT_EQ(copies.size(), c.expected.size());
    // Filled completely before any check, because a copy may refer to a later one: S1 lists the
    // arrow, which follows it in the scene.
    QHash<QString, QString> copyIdOf;
    for (qsizetype i = 0; i < copies.size(); ++i)
        copyIdOf.insert(c.expected[i].source, copies[i].id);
    for (qsizetype i = 0; i < copies.size(); ++i) {
        const auto& expected = c.expected[i];
        const KorvelElement& copy = copies[i];
        SCOPED_TRACE(expected.source.toStdString());
        if (expected.start.isEmpty()) {
            EXPECT_FALSE(copy.startBinding);
        } else {
            ASSERT_TRUE(copy.startBinding);
            EXPECT_EQ(copy.startBinding->elementId, copyIdOf.value(expected.start));
            // Only the id in a binding is rewritten; the focus stays that of the source.
            EXPECT_EQ(copy.startBinding->focus, 0.25);
        }
        if (expected.end.isEmpty()) {
            EXPECT_FALSE(copy.endBinding);
        } else {
            ASSERT_TRUE(copy.endBinding);
            EXPECT_EQ(copy.endBinding->elementId, copyIdOf.value(expected.end));
        }
        // When no bound element was copied along, the list must be absent, not present and empty.
        if (!expected.bound) {
            EXPECT_FALSE(copy.boundElements);
        } else {
            ASSERT_TRUE(copy.boundElements);
            QList<BoundElement> bound;
            for (const QString& source : *expected.bound)
                bound.append({copyIdOf.value(source), source == "ARROW" ? "arrow" : "text"});
            EXPECT_EQ(*copy.boundElements, bound);
        }
    }
    // The sources keep their own bindings.
    EXPECT_EQ(scene.elements()[2].startBinding->elementId, "S1");
    EXPECT_EQ(scene.elements()[0].boundElements->size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, CopiedBindingsTest,
    ::testing::Combine(
        ::testing::Values(
            BindingCase{"lone arrow", {"ARROW"}, {{"ARROW", "", "", std::nullopt}}},
            BindingCase{"arrow with its start shape",
                        {"S1", "ARROW"},
                        {{"S1", "", "", QStringList{"ARROW"}}, {"ARROW", "S1", "", std::nullopt}}},
            BindingCase{"arrow with both shapes and the bound text",
                        {"S1", "S2", "ARROW", "T"},
                        {{"S1", "", "", QStringList{"ARROW", "T"}},
                         {"S2", "", "", QStringList{"ARROW"}},
                         {"ARROW", "S1", "S2", std::nullopt},
                         {"T", "", "", std::nullopt}}},
            BindingCase{"shape without its arrow", {"S2"}, {{"S2", "", "", std::nullopt}}}),
        ::testing::Bool()),
    [](const auto& info) {
        // Combine varies its last generator fastest, so neighbouring indexes share a binding case.
        // Index 5 gives 5 / 2 = 2 with the flag true, hence "2_paste".
        return std::to_string(info.index / 2) + (std::get<1>(info.param) ? "_paste" : "_duplicate");
    });

TEST_F(EditOperationsTest, PasteBringsBackTheImagesOfCopiedElements)
{
    const QString fileId = *appState.images().addImage(test::pngBytes(), "image/png");
    // Kept as a value, since the store is cleared before the comparison.
    const BinaryFileData file = appState.images().files().value(fileId);
    scene.setElements({test::imageElement("IMG", fileId), element("R")});
    appState.setSelectedElementIds({"IMG", "R"});
    copy();

    // Another drawing replaces this one, as New and Open do.
    scene.setElements({});
    // Leaves the image store empty, so the file can come back only from what was put aside when
    // copying.
    appState.images().clear();
    paste();

    ASSERT_EQ(scene.elements().size(), 2);
    // The copy gets a new element id but keeps its file id, which is the key the image is stored
    // under.
    EXPECT_EQ(scene.elements()[0].fileId, fileId);
    EXPECT_EQ(appState.images().files(), (FileMap{{fileId, file}}));
    EXPECT_TRUE(appState.images().image(fileId));
}

} // namespace
} // namespace korvel
