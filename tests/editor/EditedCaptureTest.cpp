#include "ElementFactory.h"
#include "ElementPrinting.h"
#include "FakeClock.h"
#include "TempSettings.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::element;

// A capture that compares only what the scene edited in place must record
// exactly what comparing every element records.
void expectSameDelta(const Delta& recorded, const Delta& full)
{
    ASSERT_EQ(recorded.parts.size(), full.parts.size());
    for (qsizetype p = 0; p < full.parts.size(); ++p) {
        const ElementDelta& a = recorded.parts[p];
        const ElementDelta& b = full.parts[p];
        EXPECT_EQ(a.addedElements, b.addedElements);
        EXPECT_EQ(a.removedElements, b.removedElements);
        EXPECT_EQ(a.removedElementIds, b.removedElementIds);
        ASSERT_EQ(a.modifiedElements.size(), b.modifiedElements.size());
        for (qsizetype m = 0; m < b.modifiedElements.size(); ++m) {
            EXPECT_EQ(a.modifiedElements[m].old, b.modifiedElements[m].old);
            EXPECT_EQ(a.modifiedElements[m].newValue, b.modifiedElements[m].newValue);
        }
    }
    ASSERT_EQ(recorded.appStateChanges.has_value(), full.appStateChanges.has_value());
    if (full.appStateChanges) {
        EXPECT_EQ(recorded.appStateChanges->old, full.appStateChanges->old);
        EXPECT_EQ(recorded.appStateChanges->newValue, full.appStateChanges->newValue);
    }
}

using Edit = std::function<void(Scene&, AppState&)>;

struct EditCase {
    const char* name;
    Edit edit;
    // Whether the scene can still name what it changed, so that the
    // capture compares those elements alone.
    bool tracked;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

void setX(Scene& scene, qsizetype index, double x)
{
    scene.editElements({index}, [x](KorvelElement& e) { e.x = x; });
}

class EditedCaptureTest : public ::testing::TestWithParam<EditCase> {
protected:
    // A, B, C, and at the top a second element under A's id.
    void SetUp() override
    {
        scene.setElements({element("A", 0), element("B", 10), element("C", 20), element("A", 30)});
        appState.setSelectedElementIds({"B"});
        history.capture(scene, appState);
    }

    test::TempSettings settings;
    test::FakeClock clock{0.0};
    Scene scene;
    AppState appState{settings.preferences()};
    History history{clock};
};

TEST_P(EditedCaptureTest, RecordsWhatTheFullComparisonRecords)
{
    const EditCase& c = GetParam();
    const Scene::EditMark mark = scene.editMark();
    const Snapshot before{scene.elements(), appState.selectedElementIds()};
    c.edit(scene, appState);
    const Snapshot after{scene.elements(), appState.selectedElementIds()};
    EXPECT_EQ(scene.editedSince(mark).has_value(), c.tracked);

    clock.advance(1);
    history.capture(scene, appState);
    const std::optional<Delta> full = History::computeDelta(before, after);
    ASSERT_EQ(history.undoStack().size(), full ? 1 : 0);
    if (!full)
        return;
    expectSameDelta(history.undoStack().last(), *full);
    history.undo(scene, appState);
    if (c.tracked) {
        EXPECT_EQ(scene.elements(), before.elements);
    }
    EXPECT_EQ(appState.selectedElementIds(), before.selectedElementIds);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditedCaptureTest,
    ::testing::Values(
        EditCase{"RestyleOfSeveral",
            [](Scene& s, AppState&) {
                s.editElements({0, 2}, [](KorvelElement& e) { e.strokeColor = "#e03131"; });
            },
            true},
        EditCase{"SameValueWrittenAgain", [](Scene& s, AppState&) { setX(s, 1, 10); }, true},
        EditCase{"EditedAndSetBack",
            [](Scene& s, AppState&) {
                setX(s, 1, 5);
                setX(s, 1, 10);
            },
            true},
        EditCase{"SeveralEditsOfOneElement",
            [](Scene& s, AppState&) {
                setX(s, 1, 5);
                s.deleteElement("B");
                s.updateElement(element("C", 7));
            },
            true},
        EditCase{"FirstOfARepeatedId", [](Scene& s, AppState&) { setX(s, 0, 1); }, true},
        EditCase{"SecondOfARepeatedId", [](Scene& s, AppState&) { setX(s, 3, 1); }, true},
        EditCase{"SelectionAlone", [](Scene&, AppState& a) { a.setSelectedElementIds({"A", "C"}); }, true},
        EditCase{"EditAndSelection",
            [](Scene& s, AppState& a) {
                setX(s, 2, 4);
                a.setSelectedElementIds({});
            },
            true},
        EditCase{"EqualListWrittenAfterAnEdit",
            [](Scene& s, AppState&) {
                setX(s, 1, 5);
                QList<KorvelElement> copy = s.elements();
                copy.detach();
                s.setElements(copy);
            },
            true},
        EditCase{"IdChanged", [](Scene& s, AppState&) { s.mutateElement(1, [](KorvelElement& e) { e.id = "Z"; }); },
            false},
        EditCase{"EditThenAdd",
            [](Scene& s, AppState&) {
                setX(s, 1, 5);
                s.addElement(element("E"));
            },
            false},
        EditCase{"EditThenRemove",
            [](Scene& s, AppState&) {
                setX(s, 1, 5);
                s.removeElement("C");
            },
            false},
        EditCase{"EditThenReorder",
            [](Scene& s, AppState&) {
                setX(s, 1, 5);
                s.moveToBack("C");
            },
            false},
        EditCase{"ListEditedWhole",
            [](Scene& s, AppState&) {
                s.mutateElements([](QList<KorvelElement>& list) { list[2].x = 99; });
            },
            false},
        EditCase{"ListReplaced",
            [](Scene& s, AppState&) { s.setElements({element("A", 1), element("B", 10)}); },
            false}),
    [](const auto& info) { return std::string(info.param.name); });

// Across captures, undo, redo and a merge, each capture of an edit in place
// records what comparing every element would.
TEST_F(EditedCaptureTest, FollowsUndoRedoAndMerges)
{
    // Captures `gap` seconds on; returns how many entries it added.
    const auto captureAndCompare = [&](const Snapshot& before, double gap) -> qsizetype {
        const qsizetype entries = history.undoStack().size();
        clock.advance(gap);
        history.capture(scene, appState);
        const std::optional<Delta> full = History::computeDelta(before, {scene.elements(), appState.selectedElementIds()});
        if (!full || history.undoStack().isEmpty()) {
            ADD_FAILURE() << "nothing recorded";
            return -1;
        }
        // The newest capture is the last part of the entry on top.
        expectSameDelta(Delta{{history.undoStack().last().parts.last()}, std::nullopt}, *full);
        return history.undoStack().size() - entries;
    };
    const QList<KorvelElement> original = scene.elements();

    Snapshot before{scene.elements(), appState.selectedElementIds()};
    setX(scene, 1, 5);
    EXPECT_EQ(captureAndCompare(before, 1), 1);

    before = {scene.elements(), appState.selectedElementIds()};
    setX(scene, 2, 6);
    // Within the merge window: one entry holding both captures.
    EXPECT_EQ(captureAndCompare(before, 0.1), 0);

    history.undo(scene, appState);
    EXPECT_EQ(scene.elements(), original);
    history.redo(scene, appState);
    history.undo(scene, appState);

    before = {scene.elements(), appState.selectedElementIds()};
    setX(scene, 0, 8);
    EXPECT_EQ(captureAndCompare(before, 1), 1);
    history.undo(scene, appState);
    EXPECT_EQ(scene.elements(), original);
}

// One window's model objects, with nothing captured yet.
class EditedCaptureUniqueIds : public ::testing::Test {
protected:
    test::TempSettings settings;
    test::FakeClock clock{0.0};
    Scene scene;
    AppState appState{settings.preferences()};
    History history{clock};
};
using EditedCaptureManyElements = EditedCaptureUniqueIds;

// Without repeated ids, captures of successive restyles each record what the
// full comparison records, the second starting from what the first left.
TEST_F(EditedCaptureUniqueIds, SuccessiveRestylesRecordTheirOwnChanges)
{
    scene.setElements({element("A", 0), element("B", 10), element("C", 20)});
    history.capture(scene, appState);
    const QList<KorvelElement> original = scene.elements();

    QList<Snapshot> taken{{scene.elements(), {}}};
    for (const QString& color : {QStringLiteral("#e03131"), QStringLiteral("#2f9e44")}) {
        scene.editElements({0, 1, 2}, [&](KorvelElement& e) {
            if (e.id != "B")
                e.strokeColor = color;
        });
        taken.append({scene.elements(), {}});
        clock.advance(1);
        history.capture(scene, appState);
        const std::optional<Delta> full = History::computeDelta(taken[taken.size() - 2], taken.last());
        ASSERT_TRUE(full);
        expectSameDelta(history.undoStack().last(), *full);
        EXPECT_EQ(history.undoStack().last().parts.first().modifiedElements.size(), 2);
    }
    ASSERT_EQ(history.undoStack().size(), 2);
    history.undo(scene, appState);
    EXPECT_EQ(scene.elements(), taken[1].elements);
    history.undo(scene, appState);
    EXPECT_EQ(scene.elements(), original);
}

// A press on a big selection: hundreds of edited elements, some written
// with the values they had, some bearing an id an earlier element bears.
// The capture records what the full comparison records, in its order, and
// its undo brings back the elements it names.
TEST_F(EditedCaptureManyElements, RecordsWhatTheFullComparisonRecords)
{
    QList<KorvelElement> elements;
    for (int i = 0; i < 900; ++i)
        elements.append(element(i % 97 == 50 ? QStringLiteral("E%1").arg(i - 50) : QStringLiteral("E%1").arg(i), i));
    scene.setElements(elements);
    history.capture(scene, appState);
    const Snapshot before{scene.elements(), {}};

    QList<qsizetype> edited;
    for (qsizetype i = 0; i < 900; i += 2)
        edited.append(i);
    edited.append(147);
    std::sort(edited.begin(), edited.end());
    scene.editElements(edited, [](KorvelElement& e) {
        if (int(e.x) % 3 != 0)
            e.strokeColor = "#e03131";
    });
    const Snapshot after{scene.elements(), {}};
    clock.advance(1);
    history.capture(scene, appState);
    const std::optional<Delta> full = History::computeDelta(before, after);
    ASSERT_TRUE(full);
    ASSERT_EQ(history.undoStack().size(), 1);
    expectSameDelta(history.undoStack().last(), *full);
    // Undo matches records by id, so an element that repeats an id is not
    // among those it sets back.
    history.undo(scene, appState);
    for (qsizetype i = 0; i < 900; ++i) {
        if (i % 97 != 50) {
            EXPECT_EQ(scene.elements()[i], before.elements[i]) << "element " << i;
        }
    }
}

} // namespace
} // namespace korvel
