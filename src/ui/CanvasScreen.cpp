#include "ui/CanvasScreen.h"

#include "canvas/CanvasView.h"
#include "editor/AppState.h"
#include "editor/History.h"
#include "editor/UndoFlags.h"
#include "ui/BottomBar.h"
#include "ui/MinimapPanel.h"
#include "ui/TitleBar.h"
#include "ui/Toolbar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace korvel {

namespace {

constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 5;
constexpr double kZoomStep = 0.1;

// A bar's size: its layout's wish within the limits it was given.
QSize preferredSize(const QWidget& bar)
{
    return bar.sizeHint().expandedTo(bar.minimumSize()).boundedTo(bar.maximumSize());
}

} // namespace

CanvasScreen::CanvasScreen(Scene& scene, AppState& appState, History& history, FileDialogs& dialogs,
                           QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_appState(appState)
    , m_history(history)
    , m_canvas(new CanvasView(scene, appState, history, this))
    , m_titleBar(new TitleBar(appState, scene, dialogs, this))
    , m_toolbar(new Toolbar(appState, this))
    , m_bottomBar(new BottomBar(appState,
                                {[this] { zoomIn(); }, [this] { zoomOut(); }, [this] { undo(); }, [this] { redo(); }},
                                this))
    , m_minimapPanel(new MinimapPanel(scene, appState, {[this] { zoomIn(); }, [this] { zoomOut(); }, [this] { fit(); }},
                                      this))
{
    m_canvas->setFileDialogs(&dialogs);
    // The keyboard goes back to the canvas when renaming ends.
    connect(m_titleBar, &TitleBar::isRenamingChanged, this, [this] {
        if (!m_titleBar->isRenaming())
            m_canvas->setFocus(Qt::OtherFocusReason);
    });
    for (FloatingCard* card : cards())
        connect(card, &FloatingCard::shownChanged, this, &CanvasScreen::castShadows);
    connect(m_titleBar, &TitleBar::itemsChanged, this, &CanvasScreen::castShadows);
    m_canvas->installEventFilter(this);
    placeBars();
}

void CanvasScreen::zoomIn()
{
    m_appState.setZoom(std::min(kMaxZoom, m_appState.zoom() + kZoomStep));
}

void CanvasScreen::zoomOut()
{
    m_appState.setZoom(std::max(kMinZoom, m_appState.zoom() - kZoomStep));
}

void CanvasScreen::undo()
{
    endTextEditing();
    m_history.undo(m_scene, m_appState);
    refreshUndoFlags(m_history, m_appState);
}

void CanvasScreen::redo()
{
    endTextEditing();
    m_history.redo(m_scene, m_appState);
    refreshUndoFlags(m_history, m_appState);
}

void CanvasScreen::fit()
{
    m_appState.requestFitToView();
}

void CanvasScreen::endTextEditing()
{
    if (m_canvas->textView())
        m_canvas->finishTextEditing();
}

bool CanvasScreen::event(QEvent* event)
{
    // The shadows and rims are pictures at the screen's pixel ratio, which
    // may differ once shown or on another screen, and the rims are in the
    // colours of the appearance.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal
        || event->type() == QEvent::PaletteChange)
        castShadows();
    return QWidget::event(event);
}

bool CanvasScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A card's corners lie outside its mask, so the pointer there reaches
    // the canvas; but they belong to the card, whose whole rectangle takes
    // presses and the wheel and does nothing with them.
    if (watched == m_canvas) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (onCardCorner(static_cast<QMouseEvent*>(event)->position().toPoint()))
                return true;
            break;
        case QEvent::Wheel:
            if (onCardCorner(static_cast<QWheelEvent*>(event)->position().toPoint()))
                return true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CanvasScreen::onCardCorner(QPoint at) const
{
    const QPoint here = m_canvas->mapTo(this, at);
    for (FloatingCard* card : cards())
        if (!card->isHidden() && !card->mask().isEmpty() && card->geometry().contains(here)
            && !card->mask().contains(here - card->pos()))
            return true;
    return false;
}

void CanvasScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBars();
}

void CanvasScreen::placeBars()
{
    m_canvas->setGeometry(rect());

    const int titleHeight = m_titleBar->sizeHint().height();
    m_titleBar->setGeometry(0, 8, width(), titleHeight);

    const QSize tools = preferredSize(*m_toolbar);
    m_toolbar->setGeometry(QRect(QPoint((width() - tools.width()) / 2, 8 + titleHeight + 10), tools));

    // The bottom row: both cards 16 from the edges, aligned at their bottoms.
    const QSize bottom = preferredSize(*m_bottomBar);
    m_bottomBar->setGeometry(QRect(QPoint(16, height() - 16 - bottom.height()), bottom));
    const QSize minimap = preferredSize(*m_minimapPanel);
    m_minimapPanel->setGeometry(QRect(QPoint(width() - 16 - minimap.width(), height() - 16 - minimap.height()), minimap));
    castShadows();
}

std::array<FloatingCard*, 3> CanvasScreen::cards() const
{
    return {m_toolbar, m_bottomBar, m_minimapPanel};
}

void CanvasScreen::castShadows()
{
    // The rims after all shadows: each card lies over every shadow. The
    // title bar's items last: they lie over everything, with nothing behind
    // them, so the canvas lays them in the same pass as it paints what lies
    // under them, and a pan step paints no bar of their own.
    QList<CanvasView::Shadow> shadows;
    QList<CanvasView::Shadow> rims;
    for (FloatingCard* card : cards())
        if (!card->isHidden()) {
            shadows.append(card->shadow());
            rims.append(card->rim());
        }
    const bool barShown = !m_titleBar->isHidden();
    if (barShown)
        rims.append(m_titleBar->items());
    m_titleBar->setLaidBeneath(barShown);
    m_canvas->setShadows(shadows + rims);
}

} // namespace korvel

