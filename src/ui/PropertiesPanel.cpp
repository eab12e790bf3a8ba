/*
 * Builds two scrolling tabs of controls and keeps them in step with the editor's state. Style,
 * opacity and layer controls send their edits to PropertyEdits, while the canvas colour and the
 * grid go straight to AppState. AppState's change signals lead back to refreshMarks, which reads
 * the state and updates the controls, so the click handlers set no marks themselves. The tab
 * builders fill the lists and pointers that refreshMarks and applyTextColors use, so both tabs
 * must exist before either runs. Label colours follow a path of their own, from the theme's
 * appearance signal to applyTextColors.
 */
#include "ui/PropertiesPanel.h"

#include "editor/AppState.h"
#include "ui/AdaptiveGridLayout.h"
#include "ui/AddColorButton.h"
#include "ui/AddToLibraryButton.h"
#include "ui/Color.h"
#include "ui/ContinuousSlider.h"
#include "ui/PanelDivider.h"
#include "ui/PillButton.h"
#include "ui/PropertiesTabBar.h"
#include "ui/SwatchButton.h"
#include "ui/SwatchRow.h"
#include "ui/SystemFont.h"
#include "ui/Theme.h"
#include "ui/ThemePalette.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

constexpr int kCornerRadius = 26;
constexpr int kSectionSide = 20;
constexpr int kSectionVertical = 10;
constexpr int kSectionSpacing = 8;
constexpr int kTitleSize = 10;
constexpr int kPillSpacing = 6;
constexpr int kOpacitySpacing = 8;
constexpr int kOpacityTextWidth = 36;
constexpr int kStyleIcon = 12;
constexpr int kLayerIcon = 13;
constexpr int kCanvasColumn = 32;
constexpr int kCanvasRowSpacing = 8;
constexpr int kLibraryVertical = 8;
// A swatch's widget reaches 4 beyond its circle on each side, for the ring.
constexpr int kSwatchBleed = 4;

// The width is both what a press sets and what refreshMarks compares with; the key only completes
// the object name, as in "width:thin".
struct StrokeWidthOption {
    double width;
    const char* key;
};
constexpr StrokeWidthOption kStrokeWidths[] = {{1, "thin"}, {2, "medium"}, {4, "thick"}};

struct StrokeStyleOption {
    StrokeStyle style;
    const char* icon;
};
constexpr StrokeStyleOption kStrokeStyles[] = {
    {StrokeStyle::solid, "line.diagonal"},
    {StrokeStyle::dashed, "dash"},
    {StrokeStyle::dotted, "ellipsis"},
};

// The key ends the object name, as in "layer:toFront", and the icon is the name handed to the
// pill.
struct LayerOption {
    PropertyEdits::LayerMove move;
    const char* key;
    const char* icon;
};
// The buttons appear from left to right in this order.
constexpr LayerOption kLayerMoves[] = {
    {PropertyEdits::LayerMove::toFront, "toFront", "square.3.layers.3d.top.filled"},
    {PropertyEdits::LayerMove::forward, "forward", "square.2.layers.3d.top.filled"},
    {PropertyEdits::LayerMove::backward, "backward", "square.2.layers.3d.bottom.filled"},
    {PropertyEdits::LayerMove::toBack, "toBack", "square.3.layers.3d.bottom.filled"},
};

// A vertically scrolling area that paints nothing of its own.
QScrollArea* scrollingArea(QWidget* content)
{
    // The area is created without a parent and takes ownership of the content in setWidget; the
    // layout or stack it is added to then owns the area.
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the content follow the viewport's width and fill spare height. Without it the content
    // would stay at its own size, and the stretch at the end of each tab would have nothing to
    // take up.
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}

// `content` with the given side margins.
QWidget* inset(QWidget* content, int left, int right, int vertical = 0)
{
    // The box starts without a parent and becomes the content's parent through the layout, so the
    // caller only has to place the box.
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(left, vertical, right, vertical);
    layout->addWidget(content);
    return box;
}

QHBoxLayout* row(QWidget* owner, int spacing)
{
    auto* layout = new QHBoxLayout(owner);
    // A new layout takes its margins from the style; zero keeps the row flush with the insets its
    // section sets.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

PropertiesPanel::PropertiesPanel(AppState& appState, Scene& scene, History& history, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_edits(appState, scene, history)
    , m_tabBar(new PropertiesTabBar({QStringLiteral("Style"), QStringLiteral("Arrange")}))
    , m_tabs(new QStackedWidget)
{
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabBar);
    layout->addWidget(m_tabs, 1);
    // The page order must match the titles given to the tab bar, because one index drives both: 0
    // is Style and 1 is Arrange.
    m_tabs->addWidget(styleTab());
    m_tabs->addWidget(arrangeTab());
    connect(m_tabBar, &PropertiesTabBar::tabChosen, this, &PropertiesPanel::selectTab);

    // A braced list in a range-for has a single element type, so the signals listed here must
    // share one signature. A signal with other parameters needs a connect of its own.
    for (const auto signal : {&AppState::strokeColorChanged, &AppState::backgroundColorChanged,
             &AppState::strokeWidthChanged, &AppState::strokeStyleChanged, &AppState::opacityChanged,
             &AppState::canvasBackgroundChanged, &AppState::gridEnabledChanged})
        connect(&m_appState, signal, this, &PropertiesPanel::refreshMarks);
    // Labels hold a resolved colour in their palette, so a change of appearance reaches them only
    // through this call.
    connect(&Theme::shared(), &Theme::appearanceChanged, this, &PropertiesPanel::applyTextColors);
    // The builders leave labels uncoloured, the opacity text empty and the marks unset; these two
    // calls give them their first values.
    applyTextColors();
    refreshMarks();
}

int PropertiesPanel::selectedTab() const
{
    return m_tabs->currentIndex();
}

// Moves the bar and the stack together. Both the bar's tabChosen signal and showEvent come through
// here, so the highlighted tab and the visible page cannot drift apart.
void PropertiesPanel::selectTab(int tab)
{
    m_tabBar->setCurrentIndex(tab);
    m_tabs->setCurrentIndex(tab);
}

void PropertiesPanel::showEvent(QShowEvent* event)
{
    // A window brought back from the dock keeps its tab; a panel the window
    // shows again (back from the library) starts over.
    if (!event->spontaneous())
        selectTab(0);
    QWidget::showEvent(event);
}

// Cuts the panel and its children to a rounded outline. The outline depends on the size, so the
// mask is rebuilt on each resize. It is made of whole pixels, so its curved edge is not
// antialiased.
void PropertiesPanel::resizeEvent(QResizeEvent* event)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    QWidget::resizeEvent(event);
}

QWidget* PropertiesPanel::styleTab()
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The swatch widget starts 20 - 4 = 16 from the edge, which puts the circle itself at 20, in
    // line with the titles and the other sections.
    const int swatchInset = kSectionSide - kSwatchBleed;
    stack->addWidget(sectionView(QStringLiteral("STROKE"), swatchRow(QStringLiteral("stroke"), false), swatchInset));
    stack->addWidget(sectionDivider());
    stack->addWidget(sectionView(QStringLiteral("BACKGROUND"), swatchRow(QStringLiteral("fill"), true), swatchInset));
    stack->addWidget(sectionDivider());
    stack->addWidget(sectionView(QStringLiteral("STROKE WIDTH"), widthPills(), kSectionSide));
    stack->addWidget(sectionDivider());
    stack->addWidget(sectionView(QStringLiteral("STROKE STYLE"), stylePills(), kSectionSide));
    stack->addWidget(sectionDivider());
    stack->addWidget(sectionView(QStringLiteral("OPACITY"), opacityRow(), kSectionSide));
    stack->addWidget(sectionDivider());
    stack->addWidget(sectionView(QStringLiteral("LAYERS"), layerButtons(), kSectionSide));
    stack->addWidget(sectionDivider());
    auto* addToLibrary = new AddToLibraryButton;
    addToLibrary->setObjectName(QStringLiteral("addToLibrary"));
    stack->addWidget(inset(addToLibrary, kSectionSide, kSectionSide, kLibraryVertical));
    // Takes up the height left over when the tab is taller than its sections, which keeps them
    // packed at the top.
    stack->addStretch(1);
    return scrollingArea(content);
}

QWidget* PropertiesPanel::arrangeTab()
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(sectionView(QStringLiteral("CANVAS BACKGROUND"), canvasSwatches(), kSectionSide));
    stack->addWidget(sectionDivider());
    m_showGrid = new QCheckBox(QStringLiteral("Show grid"));
    m_showGrid->setObjectName(QStringLiteral("showGrid"));
    m_showGrid->setFont(SystemFont::caption());
    m_showGrid->setFocusPolicy(Qt::TabFocus);
    // Listens to clicked rather than toggled: setChecked in refreshMarks does not emit clicked, so
    // showing the state never writes it back.
    connect(m_showGrid, &QCheckBox::clicked, this, [this](bool checked) { m_appState.setGridEnabled(checked); });
    stack->addWidget(sectionView(QStringLiteral("GRID"), m_showGrid, kSectionSide));
    stack->addStretch(1);

    // Stretched across the tab and inset by the style's standard margins.
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(scrollingArea(content));
    return page;
}

// Stacks a title over its content. The title has the standard inset on both sides whatever
// `leftInset` is, while the content's right margin depends on it: 20 gives 20 on the right, and
// the swatch rows' 16 gives 0.
QWidget* PropertiesPanel::sectionView(const QString& title, QWidget* content, int leftInset)
{
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, kSectionVertical, 0, kSectionVertical);
    layout->setSpacing(kSectionSpacing);
    QLabel* label = themedLabel(title, SystemFont::of(kTitleSize, QFont::Medium), Color::themeTextMuted());
    label->setContentsMargins(kSectionSide, 0, kSectionSide, 0);
    layout->addWidget(label);
    // A swatch row runs on to the panel's edge, where what does not fit is cut.
    const int rightInset = leftInset == kSectionSide ? kSectionSide : 0;
    layout->addWidget(inset(content, leftInset, rightInset));
    return section;
}

QWidget* PropertiesPanel::sectionDivider()
{
    return inset(new PanelDivider, kSectionSide, kSectionSide);
}

QWidget* PropertiesPanel::swatchRow(const QString& prefix, bool fill)
{
    auto* swatches = new SwatchRow(0);
    // Chooses the list that refreshMarks will walk, so that stroke swatches are compared with the
    // stroke colour and fill swatches with the background colour.
    QList<SwatchButton*>& marked = fill ? m_fillSwatches : m_strokeSwatches;
    for (const ThemePalette::Entry& entry : fill ? ThemePalette::fillColors() : ThemePalette::strokeColors()) {
        auto* swatch = new SwatchButton(fill ? SwatchButton::Shape::fillCircle : SwatchButton::Shape::strokeCircle, entry);
        swatch->setObjectName(prefix + u':' + entry.text);
        // The handler runs long after this loop, so it captures its own copy of the text and not
        // the loop's reference.
        const QString text = entry.text;
        connect(swatch, &SwatchButton::clicked, this, [this, fill, text] {
            if (fill)
                m_edits.setBackgroundColor(text);
            else
                m_edits.setStrokeColor(text);
        });
        marked.append(swatch);
        swatches->add(swatch);
    }
    // Left out of the marked list, so refreshMarks never touches it.
    auto* addColor = new AddColorButton;
    addColor->setObjectName(QStringLiteral("addColor"));
    swatches->add(addColor);
    return swatches;
}

QWidget* PropertiesPanel::widthPills()
{
    auto* pills = new QWidget;
    QHBoxLayout* layout = row(pills, kPillSpacing);
    for (const StrokeWidthOption& option : kStrokeWidths) {
        PillButton* pill = PillButton::withBar(option.width);
        pill->setObjectName(QStringLiteral("width:") + QLatin1String(option.key));
        const double width = option.width;
        connect(pill, &PillButton::clicked, this, [this, width] { m_edits.setStrokeWidth(width); });
        // Stores the width beside its pill, as the pill keeps only a bar height, which may have
        // been raised above the width.
        m_widthPills.append({option.width, pill});
        layout->addWidget(pill);
    }
    // Absorbs the spare width, so the pills stay together at the left.
    layout->addStretch(1);
    return pills;
}

QWidget* PropertiesPanel::stylePills()
{
    auto* pills = new QWidget;
    QHBoxLayout* layout = row(pills, kPillSpacing);
    for (const StrokeStyleOption& option : kStrokeStyles) {
        PillButton* pill = PillButton::withIcon(QLatin1String(option.icon), kStyleIcon);
        pill->setObjectName(QStringLiteral("style:") + rawValue(option.style));
        const StrokeStyle style = option.style;
        connect(pill, &PillButton::clicked, this, [this, style] { m_edits.setStrokeStyle(style); });
        // Paired with the style because a pill has no field for it; refreshMarks needs both.
        m_stylePills.append({option.style, pill});
        layout->addWidget(pill);
    }
    layout->addStretch(1);
    return pills;
}

QWidget* PropertiesPanel::opacityRow()
{
    auto* opacity = new QWidget;
    QHBoxLayout* layout = row(opacity, kOpacitySpacing);
    // The slider works in percent, and the value passes to setOpacity and comes back from AppState
    // without scaling.
    m_opacity = new ContinuousSlider(0, 100);
    m_opacity->setObjectName(QStringLiteral("opacity"));
    connect(m_opacity, &ContinuousSlider::valueEdited, this, [this](double percent) { m_edits.setOpacity(percent); });
    // Empty for now; refreshMarks writes the percentage.
    m_opacityText = themedLabel(QString(), SystemFont::caption(), Color::themeTextSecondary());
    m_opacityText->setObjectName(QStringLiteral("opacityText"));
    // A fixed width keeps the slider's length the same whether the text is "5%" or "100%". In a
    // panel 250 wide with insets of 20, that leaves the slider 210 - 8 - 36 = 166.
    m_opacityText->setFixedWidth(kOpacityTextWidth);
    m_opacityText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_opacity, 1);
    layout->addWidget(m_opacityText, 0, Qt::AlignVCenter);
    return opacity;
}

// These pills are actions and not choices, so they are stored in no list and never marked. Four of
// them take 4 * 36 + 3 * 6 = 162 of the 210 between the insets.
QWidget* PropertiesPanel::layerButtons()
{
    auto* buttons = new QWidget;
    QHBoxLayout* layout = row(buttons, kPillSpacing);
    for (const LayerOption& option : kLayerMoves) {
        PillButton* button = PillButton::withIcon(QLatin1String(option.icon), kLayerIcon);
        button->setObjectName(QStringLiteral("layer:") + QLatin1String(option.key));
        const PropertyEdits::LayerMove move = option.move;
        connect(button, &PillButton::clicked, this, [this, move] { m_edits.moveSelected(move); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return buttons;
}

QWidget* PropertiesPanel::canvasSwatches()
{
    auto* grid = new QWidget;
    // A style may answer -1 here, meaning that it has no single spacing for all controls; that
    // becomes 0.
    const int columnSpacing = std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    auto* layout = new AdaptiveGridLayout(kCanvasColumn, columnSpacing, kCanvasRowSpacing, grid);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const ThemePalette::Entry& entry : ThemePalette::canvasColors()) {
        auto* swatch = new SwatchButton(SwatchButton::Shape::canvasSquare, entry);
        swatch->setObjectName(QStringLiteral("canvas:") + entry.text);
        const QString text = entry.text;
        // The canvas colour belongs to the drawing area and not to an element, so it bypasses
        // m_edits and the selection.
        connect(swatch, &SwatchButton::clicked, this, [this, text] { m_appState.setCanvasBackground(text); });
        m_canvasSwatches.append(swatch);
        layout->addWidget(swatch);
    }
    return grid;
}

QLabel* PropertiesPanel::themedLabel(const QString& text, const QFont& font, const Color& color)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    // Stores the address of `color` and not a copy, so that it can be resolved again later. The
    // caller must pass a Color that lives at least as long as the panel. The label must last as
    // long too, since its pointer is never removed from the list.
    m_themedLabels.append({label, &color});
    return label;
}

void PropertiesPanel::applyTextColors()
{
    for (const auto& [label, color] : std::as_const(m_themedLabels)) {
        // Starting from the label's own palette leaves its other roles as they are; WindowText is
        // the one a QLabel draws its text with.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color->current());
        label->setPalette(palette);
    }
}

// Rereads the whole state whichever signal arrived, so no handler needs to know what changed. Each
// group is marked by equality, and a value that no control offers leaves its group unmarked: a
// stroke width of 3 matches none of 1, 2 and 4. It uses controls from both tabs, so it must not
// run before they are built.
void PropertiesPanel::refreshMarks()
{
    for (SwatchButton* swatch : std::as_const(m_strokeSwatches))
        swatch->setMarked(swatch->colorText() == m_appState.strokeColor());
    for (SwatchButton* swatch : std::as_const(m_fillSwatches))
        swatch->setMarked(swatch->colorText() == m_appState.backgroundColor());
    for (SwatchButton* swatch : std::as_const(m_canvasSwatches))
        swatch->setMarked(swatch->colorText() == m_appState.canvasBackground());
    // Exact comparison of doubles works here because 1, 2 and 4 have exact representations and a
    // press passes on the same value.
    for (const auto& [width, pill] : std::as_const(m_widthPills))
        pill->setMarked(width == m_appState.strokeWidth());
    for (const auto& [style, pill] : std::as_const(m_stylePills))
        pill->setMarked(style == m_appState.strokeStyle());
    const double opacity = m_appState.opacity();
    // The slider gets the unrounded value, so a fraction is dropped only in the text beside it.
    m_opacity->setValue(opacity);
    // The whole percent, cut toward zero.
    const qint64 percent = std::isfinite(opacity) ? qint64(std::trunc(std::clamp(opacity, -1e15, 1e15))) : 0;
    // An opacity of 66.9 reads "66%", and a NaN or an infinity reads "0%". The clamp to 1e15 keeps
    // the conversion within qint64, since converting a double beyond its range is undefined.
    m_opacityText->setText(QString::number(percent) + u'%');
    m_showGrid->setChecked(m_appState.gridEnabled());
}

} // namespace korvel
