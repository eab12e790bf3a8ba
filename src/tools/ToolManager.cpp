/*
 * Builds a tool object for the editor's active tool type and keeps it as the receiver of canvas
 * gestures. updateTool builds through makeTool and passes the result to setCurrentTool, which
 * takes ownership and then signals the change.
 */
#include "tools/ToolManager.h"

#include "editor/AppState.h"
#include "tools/FreeDrawTool.h"
#include "tools/LineTool.h"
#include "tools/SelectionTool.h"
#include "tools/ShapeTool.h"
#include "tools/TextTool.h"

namespace korvel {

namespace {

std::unique_ptr<DrawingTool> makeTool(ToolType type)
{
    switch (type) {
    case ToolType::select:
        return std::make_unique<SelectionTool>();
    case ToolType::rectangle:
        return std::make_unique<ShapeTool>(ElementType::rectangle);
    case ToolType::diamond:
        return std::make_unique<ShapeTool>(ElementType::diamond);
    case ToolType::ellipse:
        return std::make_unique<ShapeTool>(ElementType::ellipse);
    case ToolType::arrow:
        return std::make_unique<LineTool>(true);
    case ToolType::line:
        return std::make_unique<LineTool>(false);
    case ToolType::freedraw:
        return std::make_unique<FreeDrawTool>();
    case ToolType::text:
        return std::make_unique<TextTool>();
    // These types have no tool object, so the manager holds nullptr for them and users of
    // currentTool() must check for it.
    case ToolType::lock:
    case ToolType::hand:
    case ToolType::image:
    case ToolType::eraser:
        return nullptr;
    }
    return nullptr;
}

} // namespace

ToolManager::ToolManager(QObject* parent)
    : QObject(parent)
{
}

ToolManager::~ToolManager() = default;

void ToolManager::setCurrentTool(std::unique_ptr<DrawingTool> tool)
{
    // The assignment destroys the previous tool before the signal goes out, so a pointer taken
    // earlier from currentTool() is dangling by then.
    m_currentTool = std::move(tool);
    emit currentToolChanged();
}

void ToolManager::updateTool(const AppState& appState)
{
    setCurrentTool(makeTool(appState.activeTool()));
}

} // namespace korvel
