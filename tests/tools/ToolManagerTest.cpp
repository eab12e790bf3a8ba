/*
 * Checks how ToolManager turns the active tool of an AppState into a DrawingTool object. The
 * manager does not follow the AppState by itself: a change counts only once updateTool is called,
 * which replaces the current tool and emits currentToolChanged. Tool types without a drawing tool
 * leave a null pointer. Since a finished gesture may switch the active tool while the old object
 * is still current, the last test runs a whole gesture to pin that order down.
 */
#include "GestureDriver.h"
#include "tools/FreeDrawTool.h"
#include "tools/LineTool.h"
#include "tools/SelectionTool.h"
#include "tools/ShapeTool.h"
#include "tools/TextTool.h"
#include "tools/ToolManager.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(ToolManager, BuildsTheToolOfTheActiveTool)
{
    struct Case {
        ToolType active;
        // Set only in the "shape" rows, and arrow only in the "line" rows. The branches below
        // dereference them without a check, so a new row of either kind must fill in its value.
        std::optional<ElementType> shape;
        std::optional<bool> arrow;
        const char* kind;
    };
    const Case cases[] = {
        {ToolType::select, {}, {}, "select"},
        {ToolType::rectangle, ElementType::rectangle, {}, "shape"},
        {ToolType::diamond, ElementType::diamond, {}, "shape"},
        {ToolType::ellipse, ElementType::ellipse, {}, "shape"},
        {ToolType::arrow, {}, true, "line"},
        {ToolType::line, {}, false, "line"},
        {ToolType::freedraw, {}, {}, "freedraw"},
        {ToolType::text, {}, {}, "text"},
        {ToolType::lock, {}, {}, "none"},
        {ToolType::hand, {}, {}, "none"},
        {ToolType::image, {}, {}, "none"},
        {ToolType::eraser, {}, {}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.active).toStdString());
        AppState appState;
        appState.setActiveTool(c.active);
        ToolManager manager;
        // Starts from a tool that is already set, so the "none" rows prove that updateTool clears
        // it and do not pass merely because a new manager has no tool.
        manager.setCurrentTool(std::make_unique<TextTool>());
        manager.updateTool(appState);
        DrawingTool* tool = manager.currentTool();
        // A std::string makes the comparisons below compare text, not the addresses of literals.
        const std::string kind = c.kind;
        if (kind == "none") {
            EXPECT_EQ(tool, nullptr);
        } else if (kind == "select") {
            // The casts test the tool's class, and the assertion stops before a failed cast's null
            // pointer is used.
            auto* selection = dynamic_cast<SelectionTool*>(tool);
            ASSERT_NE(selection, nullptr);
            EXPECT_TRUE(std::holds_alternative<SelectionTool::None>(selection->mode()));
        } else if (kind == "shape") {
            auto* shape = dynamic_cast<ShapeTool*>(tool);
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->elementType(), *c.shape);
            EXPECT_FALSE(shape->elementId());
        } else if (kind == "line") {
            auto* line = dynamic_cast<LineTool*>(tool);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->isArrow(), *c.arrow);
        } else if (kind == "freedraw") {
            EXPECT_NE(dynamic_cast<FreeDrawTool*>(tool), nullptr);
        } else {
            auto* text = dynamic_cast<TextTool*>(tool);
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->elementId());
        }
    }
}

TEST(ToolManager, EveryUpdateNotifiesAndBuildsAFreshTool)
{
    AppState appState;
    ToolManager manager;
    EXPECT_EQ(manager.currentTool(), nullptr);
    QSignalSpy spy(&manager, &ToolManager::currentToolChanged);

    manager.updateTool(appState);
    auto* first = dynamic_cast<SelectionTool*>(manager.currentTool());
    ASSERT_NE(first, nullptr);
    Scene scene;
    // A press on the empty scene starts a rubber band, which gives the first tool a state that a
    // newly built one lacks. Comparing addresses would prove less, since a new object may reuse
    // the freed memory.
    first->mouseDown({0, 0}, scene, appState);
    ASSERT_TRUE(std::holds_alternative<SelectionTool::RubberBand>(first->mode()));

    manager.updateTool(appState);
    auto* second = dynamic_cast<SelectionTool*>(manager.currentTool());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(std::holds_alternative<SelectionTool::None>(second->mode()));
    EXPECT_EQ(spy.count(), 2);

    appState.setActiveTool(ToolType::hand);
    manager.updateTool(appState);
    manager.updateTool(appState);
    EXPECT_EQ(manager.currentTool(), nullptr);
    // Two more signals on top of the earlier two: the second update goes from no tool to no tool
    // and still notifies.
    EXPECT_EQ(spy.count(), 4);
}

TEST(ToolManager, ToolSwitchTakesEffectAtTheNextPress)
{
    Scene scene;
    AppState appState;
    appState.setActiveTool(ToolType::rectangle);
    ToolManager manager;
    manager.updateTool(appState);
    // The gesture ends with the AppState back on select, yet the manager keeps the ShapeTool until
    // updateTool runs.
    runGesture(*manager.currentTool(), scene, appState, {0, 0}, {{50, 50}}, {50, 50});
    EXPECT_EQ(appState.activeTool(), ToolType::select);
    EXPECT_NE(dynamic_cast<ShapeTool*>(manager.currentTool()), nullptr);

    // A release reaching the finished tool again changes nothing.
    const QList<KorvelElement> before = scene.elements();
    // The point differs from the gesture's end at 50, 50, so a tool still holding on to its
    // rectangle would show up as a changed element.
    manager.currentTool()->mouseUp({90, 90}, scene, appState);
    EXPECT_EQ(scene.elements(), before);

    manager.updateTool(appState);
    EXPECT_NE(dynamic_cast<SelectionTool*>(manager.currentTool()), nullptr);
}

} // namespace
} // namespace korvel
