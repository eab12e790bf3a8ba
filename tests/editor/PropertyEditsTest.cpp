/*
 * Applies property edits and layer moves to the selected elements and checks the scene, the
 * defaults for new elements, the undo stack and the unsaved flag. A style edit stores its value as
 * the default, writes it to the selected elements and captures the result, so presses close in
 * time become one undo step. Layer moves reorder the scene and set the unsaved flag but add no
 * undo entry. The tests count signals to tell a write that changed nothing from no write at all.
 * Most checks are relative to a capture made beforehand, with the clock moved on so that the next
 * edit cannot merge into it.
 */
#include "EditorWindow.h"
#include "ElementFactory.h"
#include "ElementPrinting.h"

#include "editor/PropertyEdits.h"

#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace korvel {
namespace {

using test::element;
using test::idsOf;
using LayerMove = PropertyEdits::LayerMove;

class PropertyEditsTest : public ::testing::Test, protected test::EditorWindow {
protected:
    // A locked rectangle, a deleted one, a text and a line selected (with an
    // id no element has), and one rectangle left out.
    void selectMixedElements()
    {
        KorvelElement locked = element("LOCKED");
        locked.locked = true;
        locked.version = 7;
        KorvelElement deleted = element("DELETED", 20);
        deleted.isDeleted = true;
        KorvelElement text = KorvelElement::newText({0, 40}, QStringLiteral("note"));
        text.id = QStringLiteral("TEXT");
        KorvelElement line = KorvelElement::newLine({{0, 0}, {30, 30}});
        line.id = QStringLiteral("LINE");
        line.backgroundColor = QStringLiteral("#FFF5D7");
        scene.setElements({locked, element("OUT", 60), deleted, text, line});
        appState.setSelectedElementIds({"LOCKED", "DELETED", "TEXT", "LINE", "MISSING"});
        capture();
        // Puts the next edit past the merge limit, so it gets an entry of its own.
        clock.advance(1);
    }

    // Shares the scene, state and history of the base class, which are built before this member.
    PropertyEdits edits{appState, scene, history};
};

struct PressCase {
    const char* name;
    std::function<void(PropertyEdits&)> press;
    // Makes the same change by hand on a copy of the old record, so that an edit touching a
    // further compared field shows up as a difference.
    std::function<void(KorvelElement&)> expectedChange;
    // Tells whether the editor state took the value, which new elements then start from.
    std::function<bool(const AppState&)> defaultIsSet;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressTest : public PropertyEditsTest, public ::testing::WithParamInterface<PressCase> {};

// Locked and deleted elements are restyled like the others, and the selected id without an element
// is passed over. Only OUT, which is not selected, has to stay as it was. The undo at the end
// shows that the one new entry covers all of them.
TEST_P(PressTest, SetsTheDefaultAndEverySelectedElementAsOneUndoStep)
{
    const PressCase& c = GetParam();
    selectMixedElements();
    const QList<KorvelElement> before = scene.elements();
    const qsizetype entries = history.undoStack().size();

    c.press(edits);

    EXPECT_TRUE(c.defaultIsSet(appState));
    for (qsizetype i = 0; i < before.size(); ++i) {
        KorvelElement expected = before[i];
        if (expected.id != QStringLiteral("OUT"))
            c.expectedChange(expected);
        EXPECT_EQ(scene.elements()[i], expected) << expected.id.toStdString();
    }
    EXPECT_EQ(history.undoStack().size(), entries + 1);
    EXPECT_TRUE(appState.canUndo());
    EXPECT_TRUE(appState.hasUnsavedChanges());

    undo();
    EXPECT_EQ(scene.elements(), before);
}

// Cases with two presses start from another value so that the last press is a real change; no time
// passes between them, so they share one undo entry. Opacity is a percentage in the editor state
// and a fraction in the elements: 37.6 is stored as 0.376, and 250 is clamped to 100 and stored as
// 1. Cases are named by index because gtest names cannot contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Controls, PressTest,
    ::testing::Values(
        PressCase{"stroke swatch", [](PropertyEdits& e) { e.setStrokeColor("#D9534F"); },
                  [](KorvelElement& e) { e.strokeColor = "#D9534F"; },
                  [](const AppState& s) { return s.strokeColor() == "#D9534F"; }},
        PressCase{"transparent background", [](PropertyEdits& e) { e.setBackgroundColor("#EAF3FF"); e.setBackgroundColor("transparent"); },
                  [](KorvelElement& e) { e.backgroundColor = "transparent"; },
                  [](const AppState& s) { return s.backgroundColor() == "transparent"; }},
        PressCase{"width pill", [](PropertyEdits& e) { e.setStrokeWidth(4); },
                  [](KorvelElement& e) { e.strokeWidth = 4; },
                  [](const AppState& s) { return s.strokeWidth() == 4; }},
        PressCase{"style pill", [](PropertyEdits& e) { e.setStrokeStyle(StrokeStyle::dotted); },
                  [](KorvelElement& e) { e.strokeStyle = StrokeStyle::dotted; },
                  [](const AppState& s) { return s.strokeStyle() == StrokeStyle::dotted; }},
        PressCase{"opacity keeps its fraction", [](PropertyEdits& e) { e.setOpacity(37.6); },
                  [](KorvelElement& e) { e.opacity = 37.6 / 100; },
                  [](const AppState& s) { return s.opacity() == 37.6; }},
        PressCase{"opacity to nothing", [](PropertyEdits& e) { e.setOpacity(0); },
                  [](KorvelElement& e) { e.opacity = 0; },
                  [](const AppState& s) { return s.opacity() == 0; }},
        PressCase{"opacity beyond the range is clamped", [](PropertyEdits& e) { e.setOpacity(40); e.setOpacity(250); },
                  [](KorvelElement& e) { e.opacity = 1; },
                  [](const AppState& s) { return s.opacity() == 100; }}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(PropertyEditsTest, PressingTheMarkedValueRewritesTheElementsButRecordsNothing)
{
    selectMixedElements();
    edits.setStrokeColor("#44B97C");
    clock.advance(1);
    const qsizetype entries = history.undoStack().size();
    // The first press set the flag; clearing it lets the last check see whether the second press
    // sets it again.
    appState.setHasUnsavedChanges(false);
    QSignalSpy defaults(&appState, &AppState::strokeColorChanged);
    QSignalSpy sceneWrites(&scene, &Scene::elementsChanged);

    edits.setStrokeColor("#44B97C");

    // The default already has this colour, so no signal is sent. The elements are written
    // regardless, since they may differ from the default, but here the capture finds nothing
    // changed.
    EXPECT_EQ(defaults.count(), 0);
    EXPECT_EQ(sceneWrites.count(), 1);
    EXPECT_EQ(history.undoStack().size(), entries);
    EXPECT_FALSE(appState.hasUnsavedChanges());
}

// An empty selection and one naming no element must behave alike: no scene write and no entry. The
// state is kept between the two rounds, so the opacity is halved twice, from 100 to 50 to 25.
TEST_F(PropertyEditsTest, WithNothingToRestyleOnlyTheDefaultChanges)
{
    const KorvelElement a = element("A");
    for (const QSet<QString>& selection : {QSet<QString>{}, QSet<QString>{"MISSING"}}) {
        scene.setElements({a});
        appState.setSelectedElementIds(selection);
        capture();
        clock.advance(1);
        const qsizetype entries = history.undoStack().size();
        QSignalSpy sceneWrites(&scene, &Scene::elementsChanged);

        edits.setStrokeWidth(appState.strokeWidth() + 1);
        edits.setOpacity(appState.opacity() / 2);

        EXPECT_EQ(sceneWrites.count(), 0);
        EXPECT_EQ(scene.elements(), QList<KorvelElement>{a});
        EXPECT_EQ(history.undoStack().size(), entries);
    }
    EXPECT_EQ(appState.opacity(), 25);
}

// Infinity is ignored, not clamped to 100. Repeating the current opacity does not write the scene
// either, unlike repeating a stroke colour.
TEST_F(PropertyEditsTest, AnOpacityThatIsNotANumberOrUnchangedLeavesEverythingAlone)
{
    selectMixedElements();
    edits.setOpacity(50);
    clock.advance(1);
    QSignalSpy sceneWrites(&scene, &Scene::elementsChanged);
    for (const double percent : {std::nan(""), std::numeric_limits<double>::infinity(), 50.0})
        edits.setOpacity(percent);
    EXPECT_EQ(appState.opacity(), 50);
    EXPECT_EQ(sceneWrites.count(), 0);
}

// Each value comes 0.1 seconds after the one before, within the merge limit, so four captures
// leave one entry. Its undo goes back to the state before 90, not to 60.25.
TEST_F(PropertyEditsTest, ASliderDragIsOneUndoStep)
{
    selectMixedElements();
    const QList<KorvelElement> before = scene.elements();
    const qsizetype entries = history.undoStack().size();
    for (const double percent : {90.0, 75.5, 60.25, 42.0}) {
        edits.setOpacity(percent);
        clock.advance(0.1);
    }
    EXPECT_DOUBLE_EQ(scene.getElement("TEXT")->opacity, 0.42);
    EXPECT_EQ(history.undoStack().size(), entries + 1);
    undo();
    EXPECT_EQ(scene.elements(), before);
}

// The first capture of a history takes a baseline and does not mark the drawing changed. An edit
// that left the flag to that capture would leave a restyled drawing looking saved.
TEST_F(PropertyEditsTest, TheWindowsFirstCaptureStillMarksTheDrawingUnsaved)
{
    History fresh(clock);
    PropertyEdits firstEdits(appState, scene, fresh);
    scene.setElements({element("A")});
    appState.setSelectedElementIds({"A"});
    firstEdits.setStrokeStyle(StrokeStyle::dashed);
    EXPECT_EQ(scene.elements()[0].strokeStyle, StrokeStyle::dashed);
    EXPECT_TRUE(appState.hasUnsavedChanges());
}

struct LayerCase {
    LayerMove move;
    QStringList expected;
};

// The last element of the list is in front. With B in the middle of three, one step and a move to
// the end give the same order, so the cases pair up.
TEST_F(PropertyEditsTest, LayerMovesOfTheMiddleElement)
{
    const LayerCase cases[] = {
        {LayerMove::toFront, {"A", "C", "B"}},
        {LayerMove::forward, {"A", "C", "B"}},
        {LayerMove::backward, {"B", "A", "C"}},
        {LayerMove::toBack, {"B", "A", "C"}},
    };
    for (const LayerCase& c : cases) {
        scene.setElements({element("A"), element("B"), element("C")});
        appState.setSelectedElementIds({"B"});
        capture();
        appState.setHasUnsavedChanges(false);
        const qsizetype entries = history.undoStack().size();

        edits.moveSelected(c.move);

        EXPECT_EQ(idsOf(scene.elements()), c.expected) << int(c.move);
        EXPECT_TRUE(appState.hasUnsavedChanges());
        EXPECT_EQ(history.undoStack().size(), entries);
    }
}

// The scene is filled once for all cases, as none of them may change its order. The selection is
// empty, names no element, or is already at the end it is sent to.
TEST_F(PropertyEditsTest, ALayerMoveThatMovesNothingLeavesTheDrawingSaved)
{
    const struct {
        QSet<QString> selection;
        LayerMove move;
    } cases[] = {
        {{}, LayerMove::toFront},
        {{"MISSING"}, LayerMove::backward},
        {{"C"}, LayerMove::toFront},
        {{"C"}, LayerMove::forward},
        {{"A"}, LayerMove::backward},
        {{"A"}, LayerMove::toBack},
    };
    scene.setElements({element("A"), element("B"), element("C")});
    for (const auto& c : cases) {
        appState.setSelectedElementIds(c.selection);
        appState.setHasUnsavedChanges(false);
        QSignalSpy sceneWrites(&scene, &Scene::elementsChanged);
        edits.moveSelected(c.move);
        EXPECT_EQ(idsOf(scene.elements()), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(sceneWrites.count(), 0);
        EXPECT_FALSE(appState.hasUnsavedChanges());
    }
}

// The batch gives exactly the order that the scene's own moves give when
// applied one id at a time in the selection's order, duplicated ids included.
TEST_F(PropertyEditsTest, LayerMovesMatchTheScenesMovesOneIdAtATime)
{
    // A fixed seed repeats the same drawings in each run. Remainders are used because the standard
    // fixes the generator's output but not that of its distributions.
    std::mt19937 random(7);
    const std::function<void(Scene&, const QString&)> sceneMoves[] = {
        [](Scene& s, const QString& id) { s.moveToFront(id); },
        [](Scene& s, const QString& id) { s.moveForward(id); },
        [](Scene& s, const QString& id) { s.moveBackward(id); },
        [](Scene& s, const QString& id) { s.moveToBack(id); },
    };
    // Has to keep the order of sceneMoves, since one index picks from both.
    const LayerMove moves[] = {LayerMove::toFront, LayerMove::forward, LayerMove::backward, LayerMove::toBack};
    for (int round = 0; round < 200; ++round) {
        // Ids from a small pool, so that some repeat.
        QList<KorvelElement> elements;
        const int count = 1 + int(random() % 12);
        for (int i = 0; i < count; ++i) {
            // The index goes in as the second argument, so elements with the same id can still be
            // told apart when the results are compared. With nine ids, any drawing of ten or more
            // elements has repeats.
            KorvelElement e = element(QString(QChar(u'A' + int(random() % 9))), i);
            elements.append(e);
        }
        QSet<QString> selection;
        // Draws from ten letters where the elements use nine, so J is an id that no element has.
        // Drawing none leaves the selection empty.
        for (int i = int(random() % 6); i > 0; --i)
            selection.insert(QString(QChar(u'A' + int(random() % 10))));
        for (int m = 0; m < 4; ++m) {
            Scene expected;
            expected.setElements(elements);
            // QSet has no order of its own to rely on, but the editor state is given this same
            // set, so both sides can walk it alike. The order matters, because each move shifts
            // the elements that the next one finds.
            for (const QString& id : selection)
                sceneMoves[m](expected, id);
            scene.setElements(elements);
            appState.setSelectedElementIds(selection);

            edits.moveSelected(moves[m]);

            ASSERT_EQ(scene.elements(), expected.elements()) << "round " << round << " move " << m;
        }
    }
}

} // namespace
} // namespace korvel
