/*
 * Checks how the difference between two editor snapshots, each a list of elements plus a
 * selection, is worked out. Short layouts of ids and x values are built into element lists, handed
 * to History::computeDelta, and the additions, removals and modified pairs are compared with a
 * table. Elements are matched by id, not by position, and two snapshots without a difference give
 * no delta at all. Further tests cover the selection and edits of single fields.
 */
#include "ElementFactory.h"

#include "editor/History.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::idsOf;

// Elements are written as (id, x): the same id with another x is the same
// element changed.
using Layout = std::vector<std::pair<QString, double>>;

QList<KorvelElement> build(const Layout& layout)
{
    QList<KorvelElement> elements;
    for (const auto& [id, x] : layout) {
        KorvelElement e = test::element(id, x);
        // Fixes two fields that might differ between separately built elements, so that two builds
        // of one layout agree in them and x is the difference under test.
        e.seed = 1;
        e.versionNonce = 1;
        elements.append(e);
    }
    return elements;
}

struct DiffCase {
    const char* name;
    Layout from;
    Layout to;
    QStringList added;
    QStringList removed;
    // Lists an id once even where removed lists it per element: losing both bearers of D gives D,
    // D there and D here.
    QStringList removedIds;
    // Each modified id with the x before and after.
    std::vector<std::tuple<QString, double, double>> modified;
};

void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }

class ComputeDeltaTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(ComputeDeltaTest, FindsWhatChanged)
{
    const DiffCase& c = GetParam();
    const std::optional<Delta> delta = History::computeDelta({build(c.from), {}}, {build(c.to), {}});
    // A row that expects nothing wants an absent delta, not an empty one, and returns before the
    // optional is dereferenced.
    if (c.added.isEmpty() && c.removed.isEmpty() && c.modified.empty()) {
        EXPECT_FALSE(delta.has_value());
        return;
    }
    ASSERT_TRUE(delta.has_value());
    EXPECT_EQ(idsOf(delta->addedElements()), c.added);
    EXPECT_EQ(idsOf(delta->removedElements()), c.removed);
    EXPECT_EQ(delta->removedElementIds(), c.removedIds);
    std::vector<std::tuple<QString, double, double>> modified;
    for (const auto& change : delta->modifiedElements()) {
        EXPECT_EQ(change.old.id, change.newValue.id);
        modified.emplace_back(change.old.id, change.old.x, change.newValue.x);
    }
    // The order of the pairs is left open by sorting, so rows must list theirs by ascending id.
    // Additions and removals are compared in the order they come.
    std::sort(modified.begin(), modified.end());
    EXPECT_EQ(modified, c.modified);
    EXPECT_FALSE(delta->appStateChanges.has_value());
}

// A change of order alone is no difference. With repeated ids the first bearers are compared with
// each other, so D going from 0, 1 to 3, 4 yields the single pair 0 to 3, and a change to the
// second bearer alone yields nothing. Another A beside an existing A is not an addition either,
// whereas an id wholly new or wholly gone reports each of its bearers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeDeltaTest,
    ::testing::Values(
        DiffCase{"Nothing", {{"A", 0}, {"B", 0}}, {{"A", 0}, {"B", 0}}, {}, {}, {}, {}},
        DiffCase{"AllAdded", {}, {{"A", 0}, {"B", 0}}, {"A", "B"}, {}, {}, {}},
        DiffCase{"AllRemoved", {{"A", 0}, {"B", 0}}, {}, {}, {"A", "B"}, {"A", "B"}, {}},
        DiffCase{"AddedOnTop", {{"A", 0}}, {{"A", 0}, {"B", 0}, {"C", 0}}, {"B", "C"}, {}, {}, {}},
        DiffCase{"RemovedFromTop", {{"A", 0}, {"B", 0}}, {{"A", 0}}, {}, {"B"}, {"B"}, {}},
        DiffCase{"RemovedFromMiddle", {{"A", 0}, {"B", 0}, {"C", 0}}, {{"A", 0}, {"C", 0}}, {}, {"B"}, {"B"}, {}},
        DiffCase{"ModifiedInPlace", {{"A", 0}, {"B", 0}, {"C", 0}}, {{"A", 0}, {"B", 4}, {"C", 6}}, {}, {}, {},
                 {{"B", 0, 4}, {"C", 0, 6}}},
        DiffCase{"ReorderedOnly", {{"A", 0}, {"B", 0}}, {{"B", 0}, {"A", 0}}, {}, {}, {}, {}},
        DiffCase{"ReorderedAndModified", {{"A", 0}, {"B", 0}, {"C", 0}}, {{"C", 0}, {"B", 2}, {"A", 0}}, {}, {}, {},
                 {{"B", 0, 2}}},
        DiffCase{"Exchanged", {{"A", 0}, {"B", 0}}, {{"C", 0}, {"D", 0}}, {"C", "D"}, {"A", "B"}, {"A", "B"}, {}},
        DiffCase{"ChangedAndAdded", {{"A", 0}}, {{"A", 1}, {"B", 0}}, {"B"}, {}, {}, {{"A", 0, 1}}},
        // A repeated id is matched by its first occurrence.
        DiffCase{"RepeatOfAnExistingIdAdded", {{"A", 0}, {"B", 0}}, {{"A", 0}, {"B", 0}, {"A", 9}}, {}, {}, {}, {}},
        DiffCase{"SecondOccurrenceChanged", {{"D", 0}, {"D", 1}}, {{"D", 0}, {"D", 5}}, {}, {}, {}, {}},
        DiffCase{"FirstOccurrenceChanged", {{"D", 0}, {"D", 1}}, {{"D", 3}, {"D", 1}}, {}, {}, {}, {{"D", 0, 3}}},
        DiffCase{"BothOccurrencesChanged", {{"D", 0}, {"D", 1}}, {{"D", 3}, {"D", 4}}, {}, {}, {}, {{"D", 0, 3}}},
        DiffCase{"FirstOccurrenceChangedWhileReordered", {{"D", 0}, {"B", 0}, {"C", 0}, {"D", 1}},
                 {{"D", 2}, {"C", 0}, {"B", 0}, {"D", 1}}, {}, {}, {}, {{"D", 0, 2}}},
        DiffCase{"RepeatedIdRemoved", {{"A", 0}, {"D", 0}, {"D", 1}}, {{"A", 0}}, {}, {"D", "D"}, {"D"}, {}},
        DiffCase{"RepeatedIdRemovedFromBelow", {{"D", 0}, {"D", 1}, {"A", 0}}, {{"A", 0}}, {}, {"D", "D"}, {"D"}, {}},
        DiffCase{"RepeatedIdAdded", {{"A", 0}}, {{"A", 0}, {"N", 0}, {"N", 1}}, {"N", "N"}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComputeDelta, SelectionAloneIsADifference)
{
    const QList<KorvelElement> elements = build({{"A", 0}});
    EXPECT_FALSE(History::computeDelta({elements, {"A"}}, {elements, {"A"}}).has_value());

    const std::optional<Delta> delta = History::computeDelta({elements, {}}, {elements, {"A"}});
    ASSERT_TRUE(delta.has_value());
    // Equal elements leave no parts behind; the difference sits in the selection before and after.
    EXPECT_TRUE(delta->parts.isEmpty());
    ASSERT_TRUE(delta->appStateChanges.has_value());
    EXPECT_EQ(delta->appStateChanges->old.selectedElementIds, QSet<QString>{});
    EXPECT_EQ(delta->appStateChanges->newValue.selectedElementIds, QSet<QString>{"A"});
}

TEST(ComputeDelta, AnyFieldChangeIncludingTransientFlagsMakesAModifiedPair)
{
    const QList<KorvelElement> before = build({{"A", 0}});
    const std::vector<std::function<void(KorvelElement&)>> edits{
        [](KorvelElement& e) { e.isDeleted = true; },
        [](KorvelElement& e) { e.locked = true; },
        [](KorvelElement& e) { e.isSelected = true; },
        [](KorvelElement& e) { e.isPreview = true; },
        [](KorvelElement& e) { e.strokeColor = "#ff0000"; },
        [](KorvelElement& e) { e.fileId = "F"; },
    };
    for (const auto& edit : edits) {
        // Starts each edit from the untouched list. The copy shares its data until the non-const
        // access below detaches it, so before keeps its values and one field differs per round.
        QList<KorvelElement> after = before;
        edit(after[0]);
        const std::optional<Delta> delta = History::computeDelta({before, {}}, {after, {}});
        ASSERT_TRUE(delta.has_value());
        EXPECT_EQ(delta->modifiedElements().size(), 1);
    }
}

} // namespace
} // namespace korvel
