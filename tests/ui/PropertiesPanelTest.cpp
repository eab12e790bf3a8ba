/*
 * Presses the controls of a properties panel with synthesized mouse events and checks what reaches
 * the editor state, the scene and the undo history that the panel shares with the test. The
 * fixture builds these objects and a shown panel for each test, and finds widgets by object names
 * such as "width:thin", so a renamed widget fails here. The usual path is to put a known selection
 * in place, press a control, then compare defaults, elements and undo stack. Baselines and signal
 * spies are taken after that set-up, so that only the press is measured. The last test uses a
 * whole window instead.
 */
#include "ElementPrinting.h"
#include "FakeClock.h"
#include "TempLibrary.h"
#include "TempSettings.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "ui/ContentView.h"
#include "ui/ContinuousSlider.h"
#include "ui/PillButton.h"
#include "ui/PropertiesPanel.h"
#include "ui/PropertiesTabBar.h"
#include "ui/SwatchButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace korvel {
namespace {

// Replaces the id with a fixed one, so that a test can select the element and look it up again by
// name.
KorvelElement rectangle(const QString& id)
{
    KorvelElement e = KorvelElement::newRectangle({0, 0}, {40, 30});
    e.id = id;
    return e;
}

class PropertiesPanelTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // A panel of its own on screen, for the window's objects as they are.
    void open()
    {
        // On a second call the new panel is built before the old one is destroyed, so for a moment
        // both are attached to the same state.
        panel = std::make_unique<PropertiesPanel>(appState, scene, history);
        panel->resize(PropertiesPanel::kWidth, 800);
        panel->show();
    }

    template <typename Widget = QWidget>
    Widget* control(const QString& name) const
    {
        // Searches the whole widget tree and matches both type and name. A miss is recorded as a
        // non-fatal failure and gives null, since ASSERT cannot be used in a function that returns
        // a value.
        auto* found = panel->findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void click(const QString& name) const
    {
        // A missing widget has already been reported by control(), so the press is just skipped.
        if (QWidget* widget = control(name))
            QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // The names of the swatches and pills that show a mark.
    QSet<QString> marked() const
    {
        // Swatches and pills go into one set, so a single comparison covers them all whatever
        // their order in the widget tree.
        QSet<QString> names;
        for (const SwatchButton* swatch : panel->findChildren<SwatchButton*>())
            if (swatch->isMarked())
                names.insert(swatch->objectName());
        for (const PillButton* pill : panel->findChildren<PillButton*>())
            if (pill->isMarked())
                names.insert(pill->objectName());
        return names;
    }

    // A locked rectangle, a deleted one and a text selected; one rectangle not.
    void selectSome()
    {
        // OUT comes second in the list, which lets a test find it as index 1 of a saved copy.
        // Version 5 is there to show whether a restyle touches the version.
        KorvelElement locked = rectangle("LOCKED");
        locked.locked = true;
        locked.version = 5;
        KorvelElement deleted = rectangle("DELETED");
        deleted.isDeleted = true;
        KorvelElement text = KorvelElement::newText({0, 50}, QStringLiteral("note"));
        text.id = QStringLiteral("TEXT");
        scene.setElements({locked, rectangle("OUT"), deleted, text});
        appState.setSelectedElementIds({"LOCKED", "DELETED", "TEXT"});
        // Gives the history a baseline to return to. On a fresh history this adds nothing to the
        // undo stack, as later tests expect a size of 0.
        history.capture(scene, appState);
        clock.advance(1);
    }

    // Copies the element, so the result does not follow later changes to the scene. The id must be
    // in the scene, because the lookup is dereferenced straight away.
    KorvelElement elementNamed(const QString& id) const { return *scene.getElement(id); }

    // The order of these members matters: the state is built from the settings and the history
    // from the clock, and destruction in reverse removes the panel before the objects it was
    // given.
    test::TempSettings settings;
    test::FakeClock clock;
    Scene scene;
    AppState appState{settings.preferences()};
    History history{clock};
    std::unique_ptr<PropertiesPanel> panel;
};

TEST_F(PropertiesPanelTest, MarksShowTheEditorsDefaults)
{
    // The set is compared whole, so this also says that no stroke or canvas swatch is marked at
    // the start.
    EXPECT_EQ(marked(), (QSet<QString>{"fill:transparent", "width:medium", "style:solid"}));
    EXPECT_EQ(control<QLabel>("opacityText")->text(), QStringLiteral("100%"));
    EXPECT_EQ(control<ContinuousSlider>("opacity")->value(), 100);
    EXPECT_TRUE(control<QCheckBox>("showGrid")->isChecked());

    // A width that no pill offers marks none; the others follow the defaults.
    appState.setStrokeWidth(3);
    // The panel has been open since SetUp and is not reopened, so its marks have to follow these
    // changes as they happen.
    appState.setStrokeColor("#5A67D8");
    appState.setCanvasBackground("#FFFFFF");
    appState.setGridEnabled(false);
    EXPECT_EQ(marked(), (QSet<QString>{"stroke:#5A67D8", "fill:transparent", "style:solid", "canvas:#FFFFFF"}));
    EXPECT_FALSE(control<QCheckBox>("showGrid")->isChecked());
}

TEST_F(PropertiesPanelTest, AStrokeWidthPreferenceThatNoPillOffersMarksNone)
{
    // Has to be written before the second state is built, which takes its default from it. The
    // fixture's own state already exists by now, hence a separate state and panel.
    settings.settings()->setValue("pref_default_stroke_width", 3);
    AppState preferred(settings.preferences());
    PropertiesPanel other(preferred, scene, history);
    for (const PillButton* pill : other.findChildren<PillButton*>())
        EXPECT_EQ(pill->isMarked(), pill->objectName() == QStringLiteral("style:solid")) << pill->objectName().toStdString();
}

// Ties a control's name to two checks, one on an element and one on the defaults, so that one loop
// can test properties of different types.
struct PressCase {
    const char* control;
    std::function<bool(const KorvelElement&)> restyled;
    std::function<bool(const AppState&)> defaultSet;
};

TEST_F(PropertiesPanelTest, EachControlRestylesTheDefaultAndTheSelectionAsOneStep)
{
    // Each value differs from those marked at the start, so a press that did nothing would not
    // pass.
    const PressCase cases[] = {
        {"stroke:#D9534F", [](const KorvelElement& e) { return e.strokeColor == "#D9534F"; },
            [](const AppState& s) { return s.strokeColor() == "#D9534F"; }},
        {"fill:#EAF3FF", [](const KorvelElement& e) { return e.backgroundColor == "#EAF3FF"; },
            [](const AppState& s) { return s.backgroundColor() == "#EAF3FF"; }},
        {"width:thin", [](const KorvelElement& e) { return e.strokeWidth == 1; },
            [](const AppState& s) { return s.strokeWidth() == 1; }},
        {"width:thick", [](const KorvelElement& e) { return e.strokeWidth == 4; },
            [](const AppState& s) { return s.strokeWidth() == 4; }},
        {"style:dashed", [](const KorvelElement& e) { return e.strokeStyle == StrokeStyle::dashed; },
            [](const AppState& s) { return s.strokeStyle() == StrokeStyle::dashed; }},
        {"style:dotted", [](const KorvelElement& e) { return e.strokeStyle == StrokeStyle::dotted; },
            [](const AppState& s) { return s.strokeStyle() == StrokeStyle::dotted; }},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.control);
        selectSome();
        const QList<KorvelElement> before = scene.elements();
        // Counted after the capture in selectSome, so the difference of one below comes from the
        // press alone.
        const qsizetype entries = history.undoStack().size();

        click(c.control);

        EXPECT_TRUE(c.defaultSet(appState));
        EXPECT_TRUE(marked().contains(c.control));
        // Being locked or deleted does not exempt a selected element from a restyle.
        for (const QString id : {"LOCKED", "DELETED", "TEXT"})
            EXPECT_TRUE(c.restyled(elementNamed(id))) << id.toStdString();
        EXPECT_EQ(elementNamed("OUT"), before[1]);
        EXPECT_EQ(elementNamed("LOCKED").version, 5);
        EXPECT_EQ(history.undoStack().size(), entries + 1);
        EXPECT_TRUE(appState.canUndo());
        EXPECT_TRUE(appState.hasUnsavedChanges());

        // A single undo has to bring back all three elements, which shows that the press was
        // recorded as one step and not as one per element.
        history.undo(scene, appState);
        EXPECT_EQ(scene.elements(), before);
    }
}

TEST_F(PropertiesPanelTest, TheOpacitySliderKeepsFractions)
{
    // Showing the panel wrote nothing.
    EXPECT_EQ(appState.opacity(), 100);
    selectSome();
    auto* slider = control<ContinuousSlider>("opacity");
    auto* text = control<QLabel>("opacityText");

    // The state holds a percentage and the elements a fraction: 37.6 is stored as it is, becomes
    // 0.376 on the text, and is cut to 37% on the label, where rounding would give 38%.
    slider->editValue(37.6);
    EXPECT_EQ(appState.opacity(), 37.6);
    EXPECT_EQ(text->text(), QStringLiteral("37%"));
    EXPECT_DOUBLE_EQ(elementNamed("TEXT").opacity, 0.376);
    EXPECT_EQ(elementNamed("OUT").opacity, 1);

    // Zero is an ordinary value here and must not be taken for an unset one.
    slider->editValue(0);
    EXPECT_EQ(text->text(), QStringLiteral("0%"));
    EXPECT_EQ(elementNamed("LOCKED").opacity, 0);

    // The pointer halfway along the track stands for half the range.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
    // The tolerance allows for whole pixels on the track; 1 in 100 on the state is the same as
    // 0.01 on the element.
    EXPECT_NEAR(appState.opacity(), 50, 1);
    EXPECT_NEAR(elementNamed("DELETED").opacity, 0.5, 0.01);
}

TEST_F(PropertiesPanelTest, ShowingThePanelWritesNothing)
{
    selectSome();
    QSignalSpy sceneWrites(&scene, &Scene::elementsChanged);
    QSignalSpy opacityWrites(&appState, &AppState::opacityChanged);
    // Builds a new panel while elements are selected. A control that reported its initial value as
    // an edit would restyle them, and the spies would count it.
    open();
    panel->hide();
    panel->show();
    EXPECT_EQ(sceneWrites.count(), 0);
    EXPECT_EQ(opacityWrites.count(), 0);
    EXPECT_FALSE(appState.hasUnsavedChanges());
}

TEST_F(PropertiesPanelTest, LayerButtonsMoveTheSelectionAndMarkTheDrawingUnsaved)
{
    // Elements are listed from back to front. With B in the middle of three, one step and a full
    // move end in the same order, so the cases share their expected lists in pairs.
    const std::pair<const char*, QStringList> cases[] = {
        {"layer:toFront", {"A", "C", "B"}},
        {"layer:forward", {"A", "C", "B"}},
        {"layer:backward", {"B", "A", "C"}},
        {"layer:toBack", {"B", "A", "C"}},
    };
    for (const auto& [button, expected] : cases) {
        scene.setElements({rectangle("A"), rectangle("B"), rectangle("C")});
        appState.setSelectedElementIds({"B"});
        history.capture(scene, appState);
        // Cleared before the press, so that the flag seen afterwards was set by the layer button.
        appState.setHasUnsavedChanges(false);
        const qsizetype entries = history.undoStack().size();

        click(button);

        QStringList order;
        for (const KorvelElement& e : scene.elements())
            order.append(e.id);
        EXPECT_EQ(order, expected) << button;
        EXPECT_TRUE(appState.hasUnsavedChanges()) << button;
        // Unlike a restyle, a layer move leaves the length of the undo stack as it was.
        EXPECT_EQ(history.undoStack().size(), entries) << button;
    }
}

TEST_F(PropertiesPanelTest, TheArrangeTabChangesOnlyTheCanvasBackgroundAndTheGrid)
{
    selectSome();
    auto* tabBar = panel->findChild<PropertiesTabBar*>();
    ASSERT_NE(tabBar, nullptr);
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(1).center());
    ASSERT_EQ(panel->selectedTab(), 1);
    const QList<KorvelElement> elements = scene.elements();
    const QSet<QString> selection = appState.selectedElementIds();
    QSignalSpy sceneWrites(&scene, &Scene::elementsChanged);

    click("canvas:#FFF8E5");
    EXPECT_EQ(appState.canvasBackground(), QStringLiteral("#FFF8E5"));
    EXPECT_TRUE(marked().contains("canvas:#FFF8E5"));
    auto* showGrid = control<QCheckBox>("showGrid");
    // A check box reacts only to presses on its indicator or label, so this aims near the left
    // edge; the centre of a wide one can lie beyond both.
    const QPoint box(6, showGrid->height() / 2);
    QTest::mouseClick(showGrid, Qt::LeftButton, {}, box);
    EXPECT_FALSE(appState.gridEnabled());
    QTest::mouseClick(showGrid, Qt::LeftButton, {}, box);
    EXPECT_TRUE(appState.gridEnabled());

    EXPECT_EQ(sceneWrites.count(), 0);
    EXPECT_EQ(scene.elements(), elements);
    EXPECT_EQ(appState.selectedElementIds(), selection);
    // The baseline from selectSome is not an undo step, so an empty stack means that neither the
    // swatch nor the grid box recorded one.
    EXPECT_EQ(history.undoStack().size(), 0);
    EXPECT_FALSE(appState.hasUnsavedChanges());
}

TEST_F(PropertiesPanelTest, TheAddButtonsChangeNothing)
{
    selectSome();
    const QSet<QString> marks = marked();
    QSignalSpy sceneWrites(&scene, &Scene::elementsChanged);
    // Several buttons share this name, so they are pressed in a loop instead of through click().
    // The count checked below keeps the loop from passing with no buttons at all.
    for (QWidget* button : panel->findChildren<QWidget*>("addColor"))
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    click("addToLibrary");
    EXPECT_EQ(panel->findChildren<QWidget*>("addColor").size(), 2);
    EXPECT_EQ(marked(), marks);
    EXPECT_EQ(sceneWrites.count(), 0);
    EXPECT_EQ(history.undoStack().size(), 0);
}

TEST_F(PropertiesPanelTest, IsExactly250WideWhateverTheSwatchRowsNeed)
{
    EXPECT_EQ(panel->width(), 250);
    auto* styleArea = panel->findChild<QScrollArea*>();
    ASSERT_NE(styleArea, nullptr);
    // Content wider than the viewport would make the area scroll sideways.
    EXPECT_LE(styleArea->widget()->width(), styleArea->viewport()->width());
    // The six colours of each row are whole on screen; only the row's end is cut.
    for (const SwatchButton* swatch : panel->findChildren<SwatchButton*>()) {
        if (swatch->objectName().startsWith("canvas:"))
            continue;
        // Maps the swatch's right edge into the panel's coordinates, so the check holds however
        // deeply the swatch is nested.
        EXPECT_LE(swatch->mapTo(panel.get(), QPoint(swatch->width(), 0)).x(), 250) << swatch->objectName().toStdString();
    }
}

TEST_F(PropertiesPanelTest, ShownAnewItStartsOnTheStyleTab)
{
    auto* tabBar = panel->findChild<PropertiesTabBar*>();
    ASSERT_NE(tabBar, nullptr);
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(1).center());
    ASSERT_EQ(panel->selectedTab(), 1);
    // The same panel is hidden and shown, not rebuilt, so the return to tab 0 has to come from
    // showing it. The page and the tab bar are checked separately because both must go back.
    panel->hide();
    panel->show();
    EXPECT_EQ(panel->selectedTab(), 0);
    EXPECT_EQ(tabBar->currentIndex(), 0);
}

TEST(ContentViewPanel, ShownBesideTheCanvasWhileTheEditorStateAsksForIt)
{
    test::TempSettings settings;
    test::TempLibrary library;
    // Declared after the settings and the library, so that the window is destroyed before the
    // objects it was given.
    ContentView window(settings.preferences(), library.store, library.clock);
    window.resize(1280, 800);
    window.show();
    PropertiesPanel& panel = window.propertiesPanel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.width(), 250);
    EXPECT_EQ(panel.height(), window.centralWidget()->height() - 16);

    // Only the state is changed; the window has to react by itself. A widget counts as visible
    // only while its ancestors are shown, so the window was shown first.
    window.appState().setShowPropertiesPanel(false);
    EXPECT_FALSE(panel.isVisible());
    window.appState().setShowPropertiesPanel(true);
    EXPECT_TRUE(panel.isVisible());
}

} // namespace
} // namespace korvel
