#include "ui/ContentView.h"

#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "ui/QtFileDialogs.h"

namespace korvel {

ContentView::ContentView(const Preferences& preferences, QWidget* parent)
    : QMainWindow(parent)
    // Created in this order: the editor state first, then the drawing and its history.
    , m_appState(new AppState(preferences, this))
    , m_scene(new Scene(this))
    , m_history(new History(this))
    , m_fileDialogs(new QtFileDialogs(this))
{
    setWindowTitle(QStringLiteral("Korvel"));
    m_canvas = new CanvasView(*m_scene, *m_appState, *m_history, this);
    m_canvas->setFileDialogs(m_fileDialogs);
    setCentralWidget(m_canvas);
    // The tool keys work from the start, before the first click.
    m_canvas->setFocus(Qt::OtherFocusReason);
}

ContentView::~ContentView() = default;

} // namespace korvel
