#include "ui/ContentView.h"

#include "account/AuthManager.h"
#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "ui/QtFileDialogs.h"

namespace korvel {

ContentView::ContentView(const Preferences& preferences, AccountSession& account, QWidget* parent)
    : ContentView(new AppState(preferences, account), parent)
{
}

ContentView::ContentView(const Preferences& preferences, QWidget* parent)
    : ContentView(new AppState(preferences), parent)
{
}

ContentView::ContentView(AppState* appState, QWidget* parent)
    : QMainWindow(parent)
    // Created in this order: the editor state first, then the drawing and its history.
    , m_appState(appState)
    , m_scene(new Scene(this))
    , m_history(new History(this))
    , m_fileDialogs(new QtFileDialogs(this))
{
    m_appState->setParent(this);
    setWindowTitle(QStringLiteral("Korvel"));
    m_canvas = new CanvasView(*m_scene, *m_appState, *m_history, this);
    m_canvas->setFileDialogs(m_fileDialogs);
    setCentralWidget(m_canvas);
    // The tool keys work from the start, before the first click.
    m_canvas->setFocus(Qt::OtherFocusReason);
}

ContentView::~ContentView() = default;

void ContentView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The stored sign-in comes back once, when the window is first shown;
    // the window does not wait for it.
    if (!std::exchange(m_shownOnce, true))
        m_appState->auth().restore();
}

} // namespace korvel
