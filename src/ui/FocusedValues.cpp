/*
 * Climbs from a widget through its parents to the drawing window that holds it, and returns
 * pointers to that window's model objects.
 */
#include "ui/FocusedValues.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "ui/ContentView.h"

#include <QApplication>

namespace korvel {

ContentView* FocusedValues::windowOf(QWidget* widget)
{
    // Begins with the widget itself, so a ContentView finds itself; a null widget skips the loop.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* window = qobject_cast<ContentView*>(w))
            return window;
    return nullptr;
}

FocusedValues FocusedValues::of(QWidget* widget)
{
    ContentView* window = windowOf(widget);
    if (!window)
        return {};
    return {&window->appState(), &window->scene(), &window->history()};
}

FocusedValues FocusedValues::current()
{
    return of(QApplication::activeWindow());
}

} // namespace korvel
