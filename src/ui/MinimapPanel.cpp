/*
 * Stacks the minimap, a divider and a row of three buttons in a card of fixed width, and passes
 * each button's click to the caller's matching callback. The child widgets have the panel as
 * parent, so Qt deletes them with it.
 */
#include "ui/MinimapPanel.h"

#include "ui/BarDivider.h"
#include "ui/IconButton.h"
#include "ui/MinimapView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korvel {

MinimapPanel::MinimapPanel(Scene& scene, AppState& appState, Actions actions, QWidget* parent)
    : FloatingCard({0.04, 12, 4}, parent)
    , m_minimap(new MinimapView(scene, appState, this))
    , m_zoomOut(new IconButton(QStringLiteral("minus"), 14, 22, this))
    , m_zoomIn(new IconButton(QStringLiteral("plus"), 14, 22, this))
    , m_fit(new IconButton(QStringLiteral("arrow.down.right.and.arrow.up.left"), 13, 22, this))
{
    setFixedWidth(180);
    m_minimap->setFixedHeight(100);
    m_fit->setToolTip(tr("Zoom to fit all content"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* map = new QVBoxLayout;
    map->setContentsMargins(8, 8, 8, 8);
    map->addWidget(m_minimap);
    column->addLayout(map);
    column->addWidget(new BarDivider(std::nullopt, Color::themeBorderLight(), this));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(14, 10, 14, 10);
    row->addWidget(m_zoomOut);
    row->addWidget(m_zoomIn);
    // Takes up the spare width, which keeps the zoom buttons at the left and fit at the right.
    row->addStretch();
    row->addWidget(m_fit);
    column->addLayout(row);

    // The connections keep their own copies of the callbacks. An empty std::function throws when
    // called, so all three need a target.
    connect(m_zoomOut, &IconButton::clicked, this, actions.zoomOut);
    connect(m_zoomIn, &IconButton::clicked, this, actions.zoomIn);
    connect(m_fit, &IconButton::clicked, this, actions.fit);
}

// A hidden minimap paints nothing, so its place is reported only while it is visible.
QRegion MinimapPanel::paintedByChildren() const
{
    return m_minimap->isVisible() ? m_minimap->geometry() : QRegion();
}

} // namespace korvel
