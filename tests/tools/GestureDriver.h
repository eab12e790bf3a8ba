#pragma once

#include "document/KorvelElement.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "tools/DrawingTool.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <initializer_list>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace korvel {

inline void PrintTo(const ElementPoint& p, std::ostream* os)
{
    *os << '(' << p.x << ", " << p.y << ')';
}

// Drives one whole gesture through a tool, as the canvas does.
inline void runGesture(DrawingTool& tool, Scene& scene, AppState& appState, QPointF press,
    std::initializer_list<QPointF> drags, QPointF release)
{
    tool.mouseDown(press, scene, appState);
    for (QPointF p : drags)
        tool.mouseDragged(p, scene, appState);
    tool.mouseUp(release, scene, appState);
}

inline KorvelElement shapeAt(ElementType type, double x, double y, double width, double height)
{
    return KorvelElement::make(type, x, y, width, height);
}

// The element with `id`; throws (failing the test) when there is none.
inline KorvelElement elementWithId(const Scene& scene, const QString& id)
{
    return scene.getElement(id).value();
}

} // namespace korvel
