#include "tools/TextTool.h"

#include "document/KorvelElement.h"
#include "document/Scene.h"
#include "editor/AppState.h"

namespace korvel {

void TextTool::mouseDown(QPointF at, Scene& scene, AppState& appState)
{
    // Only colour, opacity and the font come from the editor; a text keeps
    // the standard fill, stroke and roughness whatever the style settings.
    KorvelElement text = KorvelElement::make(ElementType::text, at.x(), at.y(), 100, appState.fontSize() * 1.2);
    text.strokeColor = appState.strokeColor();
    text.opacity = appState.opacity() / 100;
    text.textData = TextElementData{appState.fontSize(), appState.fontFamily(), appState.textAlign(), QStringLiteral("Text")};
    scene.addElement(text);
    appState.setIsEditingText(true);
    appState.setEditingElementId(text.id);
    m_elementId = text.id;
}

void TextTool::mouseDragged(QPointF, Scene&, AppState&)
{
}

void TextTool::mouseUp(QPointF, Scene&, AppState&)
{
}

} // namespace korvel
