/*
 * Checks the editor's state object: the values it starts with, how stored preferences alter them,
 * the texts and percentages it derives, and when its setters notify. A case makes temporary
 * settings, builds a state over preferences, writes through setters, then reads getters or counts
 * signals. Property setters stay silent when the new value equals the one held, whereas clearing
 * the selection or asking for a fit notifies regardless. The table-driven groups share one
 * pattern: a struct for the row, a PrintTo that labels it and a parameterised test that runs it.
 */
#include "ElementFactory.h"
#include "TempSettings.h"

#include "account/AISettings.h"
#include "account/AuthManager.h"
#include "document/ImageStore.h"
#include "editor/AppState.h"

#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace korvel {
namespace {

TEST(AppState, StartsWithTheDefaultsWhenNothingIsStored)
{
    // Declared before the state so that it is destroyed after it, and the settings outlive the
    // object built on them.
    test::TempSettings settings;
    AppState state(settings.preferences());
    EXPECT_TRUE(state.gridEnabled());
    EXPECT_EQ(state.strokeWidth(), 2.0);
    EXPECT_EQ(state.canvasBackground(), "#ffffff");
    EXPECT_EQ(state.strokeColor(), "#1e1e1e");
    EXPECT_EQ(state.backgroundColor(), "transparent");
    EXPECT_EQ(state.activeTool(), ToolType::select);
    EXPECT_EQ(state.zoom(), 1.0);
    EXPECT_EQ(state.scrollOffset(), QPointF(0, 0));
    EXPECT_TRUE(state.selectedElementIds().isEmpty());
    EXPECT_TRUE(state.clipboard().isEmpty());
    EXPECT_FALSE(state.canUndo());
    EXPECT_FALSE(state.canRedo());
    EXPECT_EQ(state.opacity(), 100);
    EXPECT_EQ(state.fontSize(), 20);
    EXPECT_EQ(state.fontFamily(), FontFamily::handDrawn);
    EXPECT_EQ(state.textAlign(), TextAlign::left);
    EXPECT_EQ(state.roughness(), 1);
    EXPECT_TRUE(state.showPropertiesPanel());
    // A running count of requests rather than a flag; requestFitToView raises it by one.
    EXPECT_EQ(state.fitToViewRequest(), 0);
    EXPECT_TRUE(state.images().files().isEmpty());
    EXPECT_EQ(state.saveStatusText(), "Not saved yet");
    EXPECT_EQ(state.documentName(), "Untitled Drawing");
}

TEST(AppState, OwnsASignedOutAccountOnTheBuiltInBackend)
{
    test::TempSettings settings;
    // The backend override is the settings object's own later load, not
    // something the editor state reads.
    settings.settings()->setValue("ai_backend_url", "https://other.example");
    AppState state(settings.preferences());
    // The address stored above is ignored here: building the state alone leaves the account on the
    // default.
    EXPECT_EQ(state.aiSettings().backendBaseURL(), AISettings::defaultBaseURL());
    EXPECT_FALSE(state.aiSettings().lastUsage().has_value());
    EXPECT_FALSE(state.auth().isSignedIn());
    EXPECT_FALSE(state.auth().email().has_value());
    EXPECT_FALSE(state.auth().idToken().has_value());
    // Having the state as QObject parent means these three objects are deleted along with it.
    EXPECT_EQ(state.aiSettings().parent(), &state);
    EXPECT_EQ(state.auth().parent(), &state);
    EXPECT_EQ(state.images().parent(), &state);
}

struct PreferenceCase {
    const char* name;
    // Keys written before the state is built; a key left out of a row is absent from the file, so
    // its default applies.
    std::vector<std::pair<const char*, QVariant>> stored;
    bool grid;
    double strokeWidth;
    const char* background;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// It puts the row's name in failure messages instead of a dump of bytes.
void PrintTo(const PreferenceCase& c, std::ostream* os) { *os << c.name; }

class AppStatePreferencesTest : public ::testing::TestWithParam<PreferenceCase> {};

TEST_P(AppStatePreferencesTest, ReadsTheStoredDefaults)
{
    test::TempSettings settings;
    for (const auto& [key, value] : GetParam().stored)
        settings.settings()->setValue(key, value);
    // QSettings may hold writes back, so they are flushed to the file before a second object reads
    // it.
    settings.settings()->sync();
    // A fresh reader sees the values as the INI file gives them back: as text.
    QSettings reopened(settings.settings()->fileName(), QSettings::IniFormat);
    // The braces matter: with parentheses this line would declare a function taking a Preferences
    // reference named reopened.
    AppState state{Preferences(&reopened)};
    EXPECT_EQ(state.gridEnabled(), GetParam().grid);
    EXPECT_EQ(state.strokeWidth(), GetParam().strokeWidth);
    EXPECT_EQ(state.canvasBackground(), GetParam().background);
    // No stored preference in the table touches the stroke colour, dark mode included.
    EXPECT_EQ(state.strokeColor(), "#1e1e1e");
}

// Without a grid key the grid is on, but a stored text that is no boolean turns it off. Unusable
// widths go back to the default instead: zero, negatives, infinity, NaN and plain words give 2.0,
// while 4.5 is taken as it is. Dark mode decides the starting canvas colour. The last argument
// turns row names into test names, which may not contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Stored, AppStatePreferencesTest,
    ::testing::Values(
        PreferenceCase{"GridOff", {{"pref_grid_default", false}}, false, 2.0, "#ffffff"},
        PreferenceCase{"GridOn", {{"pref_grid_default", true}}, true, 2.0, "#ffffff"},
        PreferenceCase{"GridUnreadable", {{"pref_grid_default", "maybe"}}, false, 2.0, "#ffffff"},
        PreferenceCase{"StrokeWidth", {{"pref_default_stroke_width", 4.5}}, true, 4.5, "#ffffff"},
        PreferenceCase{"StrokeWidthZero", {{"pref_default_stroke_width", 0}}, true, 2.0, "#ffffff"},
        PreferenceCase{"StrokeWidthNegative", {{"pref_default_stroke_width", -3}}, true, 2.0, "#ffffff"},
        PreferenceCase{"StrokeWidthInfinite", {{"pref_default_stroke_width", "inf"}}, true, 2.0, "#ffffff"},
        PreferenceCase{"StrokeWidthNaN", {{"pref_default_stroke_width", "nan"}}, true, 2.0, "#ffffff"},
        PreferenceCase{"StrokeWidthText", {{"pref_default_stroke_width", "wide"}}, true, 2.0, "#ffffff"},
        PreferenceCase{"DarkMode", {{"pref_dark_mode", true}}, true, 2.0, "#1e1e1e"},
        PreferenceCase{"LightMode", {{"pref_dark_mode", false}}, true, 2.0, "#ffffff"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    // No value and an empty string are separate inputs that must give the same result: the name
    // falls through to the file or the placeholder.
    std::optional<QString> custom;
    std::optional<QUrl> file;
    bool unsaved;
    const char* name;
    const char* status;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name << " / " << c.status; }

class AppStateNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AppStateNameTest, NameAndStatusFollowTheFileAndTheFlags)
{
    test::TempSettings settings;
    AppState state(settings.preferences());
    state.setCustomDocumentName(GetParam().custom);
    state.setCurrentFileURL(GetParam().file);
    state.setHasUnsavedChanges(GetParam().unsaved);
    EXPECT_EQ(state.documentName(), GetParam().name);
    EXPECT_EQ(state.saveStatusText(), GetParam().status);
}

// The name comes from a non-empty custom name, else from the file, else from the placeholder. One
// trailing extension is cut, so a.b.korvel gives a.b, but a file called just .korvel keeps its
// whole name. For the status the unsaved flag wins over the file: with it clear, a file means
// saved and no file means not saved yet.
INSTANTIATE_TEST_SUITE_P(
    Table, AppStateNameTest,
    ::testing::Values(
        NameCase{std::nullopt, std::nullopt, false, "Untitled Drawing", "Not saved yet"},
        NameCase{QString(""), std::nullopt, false, "Untitled Drawing", "Not saved yet"},
        NameCase{QString(""), QUrl::fromLocalFile("/tmp/My Plan.korvel"), false, "My Plan", "All changes saved"},
        NameCase{std::nullopt, QUrl::fromLocalFile("/tmp/a.b.korvel"), false, "a.b", "All changes saved"},
        NameCase{std::nullopt, QUrl::fromLocalFile("/tmp/notes"), false, "notes", "All changes saved"},
        NameCase{std::nullopt, QUrl::fromLocalFile("/tmp/.korvel"), false, ".korvel", "All changes saved"},
        NameCase{QString("Roadmap"), QUrl::fromLocalFile("/tmp/x.korvel"), true, "Roadmap", "Unsaved changes"},
        NameCase{std::nullopt, std::nullopt, true, "Untitled Drawing", "Unsaved changes"}));

struct ZoomCase {
    double zoom;
    qint64 percent;
};

void PrintTo(const ZoomCase& c, std::ostream* os) { *os << "zoom " << c.zoom; }

class AppStateZoomTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(AppStateZoomTest, PercentageTruncatesTowardZero)
{
    test::TempSettings settings;
    AppState state(settings.preferences());
    state.setZoom(GetParam().zoom);
    EXPECT_EQ(state.zoomPercentage(), GetParam().percent);
}

// The ends of the result type, expected when the percentage does not fit into 64 bits.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, AppStateZoomTest,
    ::testing::Values(ZoomCase{0.1, 10}, ZoomCase{5.0, 500}, ZoomCase{0.999, 99}, ZoomCase{0.29, 28},
                      ZoomCase{1.236, 123}, ZoomCase{-0.555, -55}, ZoomCase{std::nan(""), 0}, ZoomCase{kInf, kMax},
                      ZoomCase{-kInf, kMin}, ZoomCase{1e300, kMax}, ZoomCase{-1e300, kMin},
                      ZoomCase{9e16, 9000000000000000000}, ZoomCase{1e17, kMax}));

// One property at a time: writing the value it holds notifies nobody, writing
// another value notifies its own signal once.
struct ObservedCase {
    const char* name;
    // Has to write the value a new state starts with; a changed default breaks the row even if
    // notification works.
    std::function<void(AppState&)> writeSame;
    std::function<void(AppState&)> writeOther;
    void (AppState::*signal)();
};

void PrintTo(const ObservedCase& c, std::ostream* os) { *os << c.name; }

class AppStateObservationTest : public ::testing::TestWithParam<ObservedCase> {};

TEST_P(AppStateObservationTest, NotifiesOnlyWhenTheValueChanges)
{
    test::TempSettings settings;
    AppState state(settings.preferences());
    QSignalSpy spy(&state, GetParam().signal);
    GetParam().writeSame(state);
    EXPECT_EQ(spy.count(), 0);
    GetParam().writeOther(state);
    EXPECT_EQ(spy.count(), 1);
    // The state now holds this value, so repeating the write must add nothing to the count.
    GetParam().writeOther(state);
    EXPECT_EQ(spy.count(), 1);
}

// Built once and shared, so both writes in the clipboard row hand over equal elements and the
// second counts as no change.
const KorvelElement kClipped = test::element("C");
const QUrl kFile = QUrl::fromLocalFile("/tmp/plan.korvel");

// The first lambda repeats a default, the second departs from it. The scroll rows alter one
// coordinate each, (4, 0) and (0, 4), so a row passes only if the signal for that coordinate
// fires. A new property needs a row whose first write matches its starting value.
INSTANTIATE_TEST_SUITE_P(
    Properties, AppStateObservationTest,
    ::testing::Values(
        ObservedCase{"ActiveTool", [](AppState& s) { s.setActiveTool(ToolType::select); },
                     [](AppState& s) { s.setActiveTool(ToolType::hand); }, &AppState::activeToolChanged},
        ObservedCase{"Selection", [](AppState& s) { s.setSelectedElementIds({}); },
                     [](AppState& s) { s.setSelectedElementIds({"A", "B"}); }, &AppState::selectedElementIdsChanged},
        ObservedCase{"Zoom", [](AppState& s) { s.setZoom(1.0); }, [](AppState& s) { s.setZoom(2.5); },
                     &AppState::zoomChanged},
        ObservedCase{"ScrollX", [](AppState& s) { s.setScrollOffset({0, 0}); },
                     [](AppState& s) { s.setScrollOffset({4, 0}); }, &AppState::scrollXChanged},
        ObservedCase{"ScrollY", [](AppState& s) { s.setScrollOffset({0, 0}); },
                     [](AppState& s) { s.setScrollOffset({0, 4}); }, &AppState::scrollYChanged},
        ObservedCase{"Grid", [](AppState& s) { s.setGridEnabled(true); }, [](AppState& s) { s.setGridEnabled(false); },
                     &AppState::gridEnabledChanged},
        ObservedCase{"CanvasBackground", [](AppState& s) { s.setCanvasBackground("#ffffff"); },
                     [](AppState& s) { s.setCanvasBackground("#1e1e1e"); }, &AppState::canvasBackgroundChanged},
        ObservedCase{"EditingElement", [](AppState& s) { s.setEditingElementId(std::nullopt); },
                     [](AppState& s) { s.setEditingElementId(QString("T")); }, &AppState::editingElementIdChanged},
        ObservedCase{"StrokeColor", [](AppState& s) { s.setStrokeColor("#1e1e1e"); },
                     [](AppState& s) { s.setStrokeColor("#e03131"); }, &AppState::strokeColorChanged},
        ObservedCase{"StrokeWidth", [](AppState& s) { s.setStrokeWidth(2.0); },
                     [](AppState& s) { s.setStrokeWidth(4.0); }, &AppState::strokeWidthChanged},
        ObservedCase{"StrokeStyle", [](AppState& s) { s.setStrokeStyle(StrokeStyle::solid); },
                     [](AppState& s) { s.setStrokeStyle(StrokeStyle::dotted); }, &AppState::strokeStyleChanged},
        ObservedCase{"Opacity", [](AppState& s) { s.setOpacity(100); }, [](AppState& s) { s.setOpacity(40); },
                     &AppState::opacityChanged},
        ObservedCase{"Clipboard", [](AppState& s) { s.setClipboard({}); },
                     [](AppState& s) { s.setClipboard({kClipped}); }, &AppState::clipboardChanged},
        ObservedCase{"CanUndo", [](AppState& s) { s.setCanUndo(false); }, [](AppState& s) { s.setCanUndo(true); },
                     &AppState::canUndoChanged},
        ObservedCase{"CurrentFile", [](AppState& s) { s.setCurrentFileURL(std::nullopt); },
                     [](AppState& s) { s.setCurrentFileURL(kFile); }, &AppState::currentFileURLChanged},
        ObservedCase{"Unsaved", [](AppState& s) { s.setHasUnsavedChanges(false); },
                     [](AppState& s) { s.setHasUnsavedChanges(true); }, &AppState::hasUnsavedChangesChanged},
        ObservedCase{"CustomName", [](AppState& s) { s.setCustomDocumentName(std::nullopt); },
                     [](AppState& s) { s.setCustomDocumentName(QString("Plan")); },
                     &AppState::customDocumentNameChanged}),
    [](const auto& info) { return std::string(info.param.name); });

// A move of both coordinates is told once it is whole: whoever hears of
// the first already sees the second.
TEST(AppState, AScrollMoveIsToldWhenBothCoordinatesHoldIt)
{
    test::TempSettings settings;
    AppState state(settings.preferences());
    QList<QPointF> seen;
    // Reads the whole offset at the moment either signal fires. Had x been announced before y was
    // stored, the first entry would be (30, 0) instead of (30, -12).
    for (auto signal : {&AppState::scrollXChanged, &AppState::scrollYChanged})
        QObject::connect(&state, signal, [&] { seen.append(state.scrollOffset()); });
    state.setScrollOffset({30, -12});
    EXPECT_EQ(seen, (QList<QPointF>{{30, -12}, {30, -12}}));
}

TEST(AppState, NaNAlwaysCountsAsAChange)
{
    test::TempSettings settings;
    AppState state(settings.preferences());
    QSignalSpy spy(&state, &AppState::zoomChanged);
    state.setZoom(std::nan(""));
    // NaN compares unequal even to itself, so a setter guarded by a plain comparison notifies
    // again here.
    state.setZoom(std::nan(""));
    EXPECT_EQ(spy.count(), 2);
}

TEST(AppState, CanonicallyEqualTextIsNoChange)
{
    test::TempSettings settings;
    AppState state(settings.preferences());
    state.setCustomDocumentName(QString::fromUtf8("Caf\u00e9"));
    QSignalSpy spy(&state, &AppState::customDocumentNameChanged);
    // The name held spells the last letter as one code point, this one as e plus a combining
    // accent. Plain QString equality tells them apart, so staying silent takes a comparison of
    // canonical forms.
    state.setCustomDocumentName(QString::fromUtf8("Cafe\u0301"));
    EXPECT_EQ(spy.count(), 0);
}

TEST(AppState, InPlaceChangesAlwaysNotify)
{
    test::TempSettings settings;
    AppState state(settings.preferences());
    QSignalSpy selection(&state, &AppState::selectedElementIdsChanged);
    QSignalSpy fit(&state, &AppState::fitToViewRequestChanged);

    // The selection is already empty, yet both calls notify, unlike setSelectedElementIds with an
    // equal set.
    state.clearSelection();
    state.clearSelection();
    EXPECT_EQ(selection.count(), 2);

    // Two requests in a row must both be heard, and the rising count gives each its own value.
    state.requestFitToView();
    state.requestFitToView();
    EXPECT_EQ(fit.count(), 2);
    EXPECT_EQ(state.fitToViewRequest(), 2);
}

} // namespace
} // namespace korvel
