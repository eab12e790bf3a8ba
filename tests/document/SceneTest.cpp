/*
 * Exercises a scene's ordered list of elements: how it is changed, how elements are found by id or
 * by view, and what signals and marks tell about a change. A test applies changes, then compares
 * ids in order, signal counts, or the answer for a mark taken earlier. Index 0 is the bottom of
 * the stack. Edits in place keep ids and order and can name their indices; other changes of the
 * list cannot. Two of the tables run their rows against one scene, so row order matters there.
 */
#include "ElementPrinting.h"
#include "document/Scene.h"

#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace korvel {
namespace {

KorvelElement box(const QString& id, double x, double y, double w, double h)
{
    KorvelElement e = KorvelElement::newRectangle(QPointF(x, y), QSizeF(w, h));
    e.id = id;
    return e;
}

// Keeps list order and repeated ids, so comparing two results checks stacking as well as
// membership.
QStringList ids(const QList<KorvelElement>& elements)
{
    QStringList result;
    for (const auto& e : elements)
        result.append(e.id);
    return result;
}

class SceneTest : public ::testing::Test {
protected:
    // Three elements with the same box, told apart by id and position alone: A at the bottom, C on
    // top.
    void SetUp() override { scene.setElements({box("A", 0, 0, 1, 1), box("B", 0, 0, 1, 1), box("C", 0, 0, 1, 1)}); }
    Scene scene;
};

TEST_F(SceneTest, WholeListWritesNotifyOnlyOnChange)
{
    QSignalSpy spy(&scene, &Scene::elementsChanged);
    scene.setElements(scene.elements());
    QList<KorvelElement> copy = scene.elements();
    // Gives the copy storage of its own with equal contents, so a silent write needs a comparison
    // of the elements, not of shared data.
    copy.detach();
    scene.setElements(copy);
    EXPECT_EQ(spy.count(), 0);
    copy[1].isSelected = true;
    scene.setElements(copy);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(SceneTest, StackingMovesAndTheirNotifications)
{
    struct Case {
        const char* name;
        void (Scene::*move)(const QString&);
        QString id;
        QStringList order;
        int notifications;
    };
    // A move to either end notifies twice once the id is found, even when C is already on top and
    // the order stays as it was. A single step notifies once, or not at all when there is no
    // neighbour to pass. An unknown id changes nothing and stays silent.
    const Case cases[] = {
        {"front of bottom", &Scene::moveToFront, "A", {"B", "C", "A"}, 2},
        {"front of top", &Scene::moveToFront, "C", {"A", "B", "C"}, 2},
        {"back of top", &Scene::moveToBack, "C", {"C", "A", "B"}, 2},
        {"forward of bottom", &Scene::moveForward, "A", {"B", "A", "C"}, 1},
        {"forward of top", &Scene::moveForward, "C", {"A", "B", "C"}, 0},
        {"backward of bottom", &Scene::moveBackward, "A", {"A", "B", "C"}, 0},
        {"backward of top", &Scene::moveBackward, "C", {"A", "C", "B"}, 1},
        {"unknown id", &Scene::moveToFront, "Z", {"A", "B", "C"}, 0},
    };
    for (const Case& c : cases) {
        // Restores A, B, C before the spy exists, so the reset itself is not counted.
        SetUp();
        QSignalSpy spy(&scene, &Scene::elementsChanged);
        (scene.*c.move)(c.id);
        EXPECT_EQ(ids(scene.elements()), c.order) << c.name;
        EXPECT_EQ(spy.count(), c.notifications) << c.name;
    }
}

TEST_F(SceneTest, LookupAndDeletionFollowTheFirstMatch)
{
    scene.addElement(box("A", 5, 5, 1, 1)); // a duplicate id on top
    QSignalSpy spy(&scene, &Scene::elementsChanged);

    EXPECT_EQ(scene.getElement("A")->x, 0);
    EXPECT_EQ(scene.indexOf("A"), 0);
    // Both calls reach the A at index 0. The second finds it already deleted and still notifies,
    // while the duplicate at index 3 is left alone.
    scene.deleteElement("A");
    scene.deleteElement("A");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(scene.elements()[0].isDeleted);
    EXPECT_FALSE(scene.elements()[3].isDeleted);
    EXPECT_TRUE(scene.getElement("A")->isDeleted);
    EXPECT_EQ(ids(scene.nonDeletedElements()), (QStringList{"B", "C", "A"}));

    scene.updateElement(box("Z", 9, 9, 9, 9));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(scene.elements().size(), 4);

    scene.updateElement(box("B", 7, 7, 7, 7));
    EXPECT_EQ(scene.elements()[1].x, 7);

    // Unlike deletion, which sets a flag on the first match, removal takes out both bearers of the
    // id.
    scene.removeElement("A");
    EXPECT_EQ(ids(scene.elements()), (QStringList{"B", "C"}));
    // Counted from here, because removing an id the scene does not hold still notifies once.
    const auto before = spy.count();
    scene.removeElement("nothing");
    EXPECT_EQ(spy.count(), before + 1);
    EXPECT_EQ(scene.indexOf("C"), 1);
    EXPECT_EQ(scene.indexOf("A"), -1);
}

TEST(SceneVisibleElements, UsesNormalisedBoxesAgainstTheVisibleWorld)
{
    Scene scene;
    // Lies inside the view, so the flag alone keeps it out of the result.
    KorvelElement deleted = box("deleted", 150, 100, 10, 10);
    deleted.isDeleted = true;
    // Zero wide: Qt's own QRectF::intersects treats such a rectangle as touching nothing, yet this
    // line has to be found.
    KorvelElement verticalLine = box("vertical line", 300, 100, 0, 80);
    scene.setElements({
        box("inside", 450, 60, 100, 20),
        box("right of view", 501, 60, 10, 10),
        box("unmeasured text", 120, 80, 0, 0),
        box("negative width", 600, 100, -150, 50),
        deleted,
        verticalLine,
        box("above", 200, -100, 10, 10),
    });
    // Dividing the 800 by 600 view by zoom 2 and subtracting the offset gives a world from (100,
    // 50) to (500, 350). The box starting at 501 falls just outside, while the one of width -150
    // at 600 covers 450 to 600 and counts as visible.
    const auto visible = scene.visibleElements(QRectF(0, 0, 800, 600), 2, QPointF(-100, -50));
    EXPECT_EQ(ids(visible), (QStringList{"inside", "unmeasured text", "negative width", "vertical line"}));
}

} // namespace
} // namespace korvel

namespace korvel {
namespace {

// Edits in place say which elements they touched and keep lookups by id
// valid; an edit that changes an id is a change of everything.
TEST_F(SceneTest, InPlaceEditsNameTheElementsTheyChanged)
{
    QSignalSpy edited(&scene, &Scene::elementsEdited);
    QSignalSpy changed(&scene, &Scene::elementsChanged);
    EXPECT_EQ(scene.indexOf("C"), 2);

    scene.editElements({0, 2}, [](KorvelElement& e) { e.x += 5; });
    scene.updateElement(box("B", 9, 9, 1, 1));
    scene.deleteElement("C");
    ASSERT_EQ(edited.count(), 3);
    EXPECT_EQ(edited[0][0].value<QList<qsizetype>>(), (QList<qsizetype>{0, 2}));
    EXPECT_EQ(edited[1][0].value<QList<qsizetype>>(), QList<qsizetype>{1});
    EXPECT_EQ(edited[2][0].value<QList<qsizetype>>(), QList<qsizetype>{2});
    // An edit in place sends both signals, so a listener to elementsChanged alone misses nothing.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(scene.elements()[2].x, 5);

    // A new id alters what lookups find, so no indices are announced, just the general change.
    scene.mutateElement(1, [](KorvelElement& e) { e.id = "D"; });
    EXPECT_EQ(edited.count(), 3);
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(scene.indexOf("D"), 1);
    EXPECT_EQ(scene.indexOf("B"), -1);
}

// The elements bearing selected ids, found by lookup or, once an id
// repeats, by a walk that finds every bearer.
TEST_F(SceneTest, IndicesOfIdsFindEveryBearerInOrder)
{
    // The answer is ascending by index whatever the set's order, and the unknown X is skipped.
    EXPECT_EQ(scene.indicesOf({"C", "A", "X"}), (QList<qsizetype>{0, 2}));
    scene.addElement(box("A", 5, 5, 1, 1));
    EXPECT_EQ(scene.indicesOf({"C", "A"}), (QList<qsizetype>{0, 2, 3}));
    EXPECT_TRUE(scene.indicesOf({}).isEmpty());
}

// The same selection asked again after each kind of change: the answer
// kept from the last ask holds through edits in place only.
TEST_F(SceneTest, IndicesOfTheSameIdsFollowEveryChange)
{
    const QSet<QString> selection{"A", "C"};
    // The rows build on each other, starting from A, B, C. Moving A to the front gives B, C, A;
    // stepping C back gives C, B, A; renaming index 1 gives C, A, A, so the selection then covers
    // 0, 1 and 2. Reordering rows would invalidate the expected indices.
    const struct {
        const char* change;
        std::function<void(Scene&)> apply;
        QList<qsizetype> expected;
    } cases[] = {
        {"edit in place", [](Scene& s) { s.editElements({0, 2}, [](KorvelElement& e) { e.x += 1; }); }, {0, 2}},
        {"to the front", [](Scene& s) { s.moveToFront("A"); }, {1, 2}},
        {"one step back", [](Scene& s) { s.moveBackward("C"); }, {0, 2}},
        {"id changed in place", [](Scene& s) { s.mutateElement(1, [](KorvelElement& e) { e.id = "A"; }); }, {0, 1, 2}},
        {"new list", [](Scene& s) { s.setElements({box("C", 0, 0, 1, 1), box("D", 0, 0, 1, 1)}); }, {0}},
        {"repeated id added", [](Scene& s) { s.addElement(box("C", 1, 1, 1, 1)); }, {0, 2}},
        {"removed", [](Scene& s) { s.removeElement("C"); }, {}},
    };
    // Compared as vectors: Qt's comparison of empty lists hands memcmp a
    // null pointer.
    const auto indicesOf = [&](const QSet<QString>& ids) {
        const QList<qsizetype> found = scene.indicesOf(ids);
        return std::vector<qsizetype>(found.begin(), found.end());
    };
    for (const auto& c : cases) {
        c.apply(scene);
        const std::vector<qsizetype> expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(indicesOf(selection), expected) << c.change;
        // Asked again, and with an equal set made afresh.
        EXPECT_EQ(indicesOf(selection), expected) << c.change;
        EXPECT_EQ(indicesOf(QSet<QString>{"C", "A"}), expected) << c.change;
    }
    EXPECT_EQ(indicesOf({"D"}), std::vector<qsizetype>{0});
}

// Whether an id repeats follows every kind of change, the lookups' map
// being made again after each.
TEST_F(SceneTest, TellsWhetherAnIdRepeats)
{
    EXPECT_FALSE(scene.hasRepeatedIds());
    scene.updateElement(box("B", 3, 3, 1, 1));
    EXPECT_FALSE(scene.hasRepeatedIds());
    scene.mutateElement(1, [](KorvelElement& e) { e.id = "A"; });
    EXPECT_TRUE(scene.hasRepeatedIds());
    // The list was A, A, C; renaming the first bearer makes it D, A, C, free of repeats again.
    scene.editElements({0}, [](KorvelElement& e) { e.id = "D"; });
    EXPECT_FALSE(scene.hasRepeatedIds());
    scene.addElement(box("C", 0, 0, 1, 1));
    EXPECT_TRUE(scene.hasRepeatedIds());
    // Both bearers of C go at once, which leaves D, A.
    scene.removeElement("C");
    EXPECT_FALSE(scene.hasRepeatedIds());
    scene.setElements({});
    EXPECT_FALSE(scene.hasRepeatedIds());
}

// What changed since a mark: the edited indices while the list only took
// edits in place; nothing once it changed otherwise, or for another scene.
TEST_F(SceneTest, EditsSinceAMark)
{
    const Scene::EditMark mark = scene.editMark();
    // An empty list says nothing was edited; an optional without a value says the indices cannot
    // be told.
    EXPECT_EQ(scene.editedSince(mark), QList<qsizetype>{});
    scene.editElements({2, 0}, [](KorvelElement& e) { e.x += 1; });
    // Touches index 2 a second time; the answer for the older mark still lists it once.
    scene.deleteElement("C");
    const Scene::EditMark later = scene.editMark();
    scene.updateElement(box("B", 1, 1, 1, 1));
    EXPECT_EQ(scene.editedSince(mark), (QList<qsizetype>{0, 1, 2}));
    EXPECT_EQ(scene.editedSince(later), QList<qsizetype>{1});

    // Holds equal elements, yet a mark is tied to the scene it was taken from.
    Scene other;
    other.setElements(scene.elements());
    EXPECT_FALSE(other.editedSince(mark).has_value());
    scene.moveForward("A");
    EXPECT_FALSE(scene.editedSince(later).has_value());
    EXPECT_EQ(scene.editedSince(scene.editMark()), QList<qsizetype>{});
}

// Whether anything moved since a mark: restyles in place keep every box;
// a move, a resize, a delete, a restore or any change of the list does not.
TEST_F(SceneTest, TellsWhetherAnElementMovedSinceAMark)
{
    // The rows run on one scene, with a fresh mark before each. "restored" needs the deletion just
    // before it, and "set to the same box" needs index 1 still at x 0, since writing a coordinate
    // without changing it is no move. An id change counts as a move although the box stays put.
    const struct {
        const char* change;
        std::function<void(Scene&)> apply;
        bool moved;
    } cases[] = {
        {"restyled", [](Scene& s) { s.editElements({0, 2}, [](KorvelElement& e) { e.strokeColor = "#e03131"; }); }, false},
        {"set to the same box", [](Scene& s) { s.mutateElement(1, [](KorvelElement& e) { e.x = 0; }); }, false},
        {"moved", [](Scene& s) { s.mutateElement(1, [](KorvelElement& e) { e.y += 3; }); }, true},
        {"resized", [](Scene& s) { s.editElements({0, 2}, [](KorvelElement& e) { e.width *= 2; }); }, true},
        {"deleted", [](Scene& s) { s.deleteElement("C"); }, true},
        {"restored", [](Scene& s) { s.mutateElement(2, [](KorvelElement& e) { e.isDeleted = false; }); }, true},
        {"reordered", [](Scene& s) { s.moveForward("A"); }, true},
        {"id changed", [](Scene& s) { s.mutateElement(0, [](KorvelElement& e) { e.id = "D"; }); }, true},
    };
    for (const auto& c : cases) {
        const Scene::EditMark before = scene.editMark();
        c.apply(scene);
        EXPECT_EQ(scene.movedSince(before), c.moved) << c.change;
        EXPECT_FALSE(scene.movedSince(scene.editMark())) << c.change;
    }
    const Scene::EditMark mark = scene.editMark();
    scene.editElements({1}, [](KorvelElement& e) { e.x += 1; });
    // This restyle moves nothing, but it must not hide the move made after the same mark.
    scene.editElements({1}, [](KorvelElement& e) { e.opacity = 0.5; });
    EXPECT_TRUE(scene.movedSince(mark)) << "a move before a restyle";
    Scene other;
    EXPECT_TRUE(other.movedSince(scene.editMark())) << "another scene's mark";
}

// Small edits of a big drawing, some repeating an index, and one edit of
// many between them: every mark, older or newer than the big edit, learns
// exactly the indices edited after it, each once and ascending.
TEST(SceneEditsSince, EveryMarkOfALongRunOfEdits)
{
    Scene scene;
    QList<KorvelElement> elements;
    for (int i = 0; i < 200; ++i)
        elements.append(box(QString::number(i), i, 0, 1, 1));
    scene.setElements(elements);
    QList<qsizetype> many;
    for (qsizetype i = 0; i < 200; i += 3)
        many.append(i);
    const QList<QList<qsizetype>> edits = {{5}, {7, 5}, {199}, {0, 1, 2}, many, {5}, {150, 3}, {3}, {42}};
    std::vector<Scene::EditMark> marks;
    for (const QList<qsizetype>& edit : edits) {
        marks.push_back(scene.editMark());
        scene.editElements(edit, [](KorvelElement& e) { e.y += 1; });
    }
    // Mark m was taken just before edit m, so it should report the union of edits m and later. For
    // m = 5 these are {5}, {150, 3}, {3} and {42}, which sort and merge to 3, 5, 42, 150.
    for (size_t m = 0; m < marks.size(); ++m) {
        QList<qsizetype> expected;
        for (qsizetype e = qsizetype(m); e < edits.size(); ++e)
            expected += edits[e];
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(scene.editedSince(marks[m]), expected) << "since the mark before edit " << m;
    }
    // A stacking move shifts indices, so even the newest mark loses its answer, and a mark taken
    // afterwards starts afresh.
    scene.moveToBack("42");
    EXPECT_FALSE(scene.editedSince(marks.back()).has_value());
    const Scene::EditMark fresh = scene.editMark();
    scene.editElements({9}, [](KorvelElement& e) { e.y += 1; });
    EXPECT_EQ(scene.editedSince(fresh), QList<qsizetype>{9});
}

} // namespace
} // namespace korvel
