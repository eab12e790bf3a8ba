/*
 * Checks what a press with the text tool creates and which settings the new element takes over.
 * The tests hand a Scene and an AppState of their own to the tool's mouse handlers, so no state
 * passes from one test to the next. The press does the work: it adds the element and marks it as
 * being edited. Drag and release must then leave the scene as the press left it.
 */
#include "GestureDriver.h"
#include "tools/TextTool.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(TextTool, PlacesPlaceholderTextSizedByTheFont)
{
    struct Case {
        double fontSize;
        double height;
    };
    // The height is 1.2 times the font size, 20 giving 24 and 36 giving 43.2, while the width
    // stays 100 for both.
    for (const Case c : {Case{20, 24}, Case{36, 43.2}}) {
        Scene scene;
        AppState appState;
        appState.setFontSize(c.fontSize);
        TextTool tool;
        tool.mouseDown({50, 60}, scene, appState);
        ASSERT_EQ(scene.elements().size(), 1);
        const KorvelElement& e = scene.elements().first();
        EXPECT_EQ(e.type, ElementType::text);
        EXPECT_EQ(QPointF(e.x, e.y), QPointF(50, 60));
        EXPECT_EQ(e.width, 100);
        EXPECT_DOUBLE_EQ(e.height, c.height);
        ASSERT_TRUE(e.textData);
        EXPECT_EQ(e.textData->text, QStringLiteral("Text"));
        EXPECT_EQ(e.textData->fontSize, c.fontSize);
    }
}

TEST(TextTool, TakesColourOpacityAndFontButNotShapeStyle)
{
    Scene scene;
    AppState appState;
    appState.setStrokeColor(QStringLiteral("#0000ff"));
    appState.setBackgroundColor(QStringLiteral("#ffff00"));
    appState.setFillStyle(FillStyle::dots);
    appState.setStrokeWidth(8);
    appState.setStrokeStyle(StrokeStyle::dotted);
    appState.setRoughness(3);
    appState.setOpacity(50);
    appState.setFontFamily(FontFamily::monospace);
    appState.setTextAlign(TextAlign::right);
    appState.setActiveTool(ToolType::text);
    // No element has this id. It shows that the press leaves the selection alone instead of
    // selecting the new text.
    appState.setSelectedElementIds({QStringLiteral("KEPT")});

    TextTool tool;
    tool.mouseDown({0, 0}, scene, appState);
    const KorvelElement& e = scene.elements().first();
    EXPECT_EQ(e.strokeColor, QStringLiteral("#0000ff"));
    EXPECT_DOUBLE_EQ(e.opacity, 0.5);
    EXPECT_EQ(e.textData->fontFamily, FontFamily::monospace);
    EXPECT_EQ(e.textData->textAlign, TextAlign::right);
    // The five values from here on differ from those set above, so a tool that copied the shape
    // style would fail.
    EXPECT_EQ(e.backgroundColor, QStringLiteral("transparent"));
    EXPECT_EQ(e.fillStyle, FillStyle::solid);
    EXPECT_EQ(e.strokeWidth, 2);
    EXPECT_EQ(e.strokeStyle, StrokeStyle::solid);
    EXPECT_EQ(e.roughness, 1);

    EXPECT_TRUE(appState.isEditingText());
    EXPECT_EQ(appState.editingElementId(), e.id);
    EXPECT_EQ(tool.elementId(), e.id);
    EXPECT_EQ(appState.selectedElementIds(), QSet<QString>{QStringLiteral("KEPT")});
    EXPECT_EQ(appState.activeTool(), ToolType::text);
}

TEST(TextTool, DragAndReleaseChangeNothing)
{
    Scene scene;
    AppState appState;
    TextTool tool;
    tool.mouseDown({10, 10}, scene, appState);
    // A copy by value, which later changes to the scene cannot reach.
    const QList<KorvelElement> afterPress = scene.elements();
    tool.mouseDragged({300, 300}, scene, appState);
    tool.mouseUp({300, 300}, scene, appState);
    EXPECT_EQ(scene.elements(), afterPress);
}

} // namespace
} // namespace korvel
