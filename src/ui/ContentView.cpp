#include "ui/ContentView.h"

#include "canvas/CanvasView.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "ui/CanvasScreen.h"
#include "ui/QtFileDialogs.h"
#include "ui/TitleBar.h"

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
    m_canvasScreen = new CanvasScreen(*m_scene, *m_appState, *m_history, *m_fileDialogs, this);
    setCentralWidget(m_canvasScreen);
    connect(m_canvasScreen->titleBar(), &TitleBar::openRequested, this,
            [this] { m_appState->openFile(*m_scene, *m_fileDialogs); });
    // The tool keys work from the start, before the first click.
    canvas().setFocus(Qt::OtherFocusReason);
}

CanvasView& ContentView::canvas() const
{
    return *m_canvasScreen->canvas();
}

ContentView::~ContentView() = default;

} // namespace korvel
