/*
 * Builds a fixed-size dialog with a navigation column on the left and a stack of section pages on
 * the right. The constructor creates every page up front, and setSelectedSection then switches the
 * page, the header and the highlighted row by title. Controls take their initial values from the
 * preferences before their signals are connected, so opening the dialog writes nothing. Later
 * changes go to the preferences and, where they concern the canvas, to the app state if one was
 * given.
 */
#include "ui/SettingsView.h"

#include "account/AISettings.h"
#include "account/AuthManager.h"
#include "editor/AppState.h"
#include "editor/PreferenceKeys.h"
#include "services/BillingService.h"
#include "ui/AccountSection.h"
#include "ui/Color.h"
#include "ui/IconButton.h"
#include "ui/SidebarRow.h"
#include "ui/Theme.h"
#include "ui/ThemedLabel.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

namespace korvel {

namespace {

// Returns the column and hands its layout back through the reference parameter. The column has no
// parent yet; adding it to the section stack gives it its owner.
QWidget* makeColumn(int spacing, QVBoxLayout*& layout)
{
    auto* column = new QWidget;
    layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return column;
}

QCheckBox* makeToggle(const QString& text)
{
    auto* toggle = new QCheckBox(text);
    toggle->setFont(Theme::font(13));
    return toggle;
}

// Paints a solid background in a theme colour that follows the appearance.
class Backdrop : public QWidget {
public:
    explicit Backdrop(Color color) : m_color(std::move(color)) { setAutoFillBackground(false); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is resolved at each paint, so a repaint after an appearance change picks up
        // the new one.
        painter.fillRect(rect(), m_color.current());
    }

private:
    Color m_color;
};

} // namespace

SettingsView::SettingsView(AISettings& aiSettings, AuthManager& auth, AppState* appState, Preferences preferences,
                           QWidget* parent)
    : QDialog(parent)
    , m_aiSettings(aiSettings)
    , m_auth(auth)
    , m_appState(appState)
    , m_preferences(preferences)
    , m_billing(new BillingService(this))
{
    setWindowTitle(tr("Settings"));
    // Blocks input to the parent window, not to the application's other windows.
    setWindowModality(Qt::WindowModal);
    setFixedSize(fixedWidth, fixedHeight);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* nav = new Backdrop(Color::themeSidebar());
    // The rows get 160 pixels between two margins of 16, making 192 in all and leaving 388 of the
    // 580 for the content.
    nav->setFixedWidth(160 + 2 * 16);
    auto* navLayout = new QVBoxLayout(nav);
    navLayout->setContentsMargins(16, 16, 16, 16);
    navLayout->setSpacing(4);
    const QStringList icons = {QStringLiteral("gearshape"), QStringLiteral("person.crop.circle"),
                               QStringLiteral("slider.horizontal.3"), QStringLiteral("keyboard"),
                               QStringLiteral("info.circle")};
    // Icons are matched to titles by index, so a new section needs an entry at the same place in
    // both lists and a page in the stack.
    for (int i = 0; i < sectionTitles().size(); ++i) {
        const QString title = sectionTitles()[i];
        auto* navRow = new SidebarRow(icons[i], Color::themeTextPrimary(), title, QMargins(10, 8, 10, 8));
        // The title is captured by value because the local variable is gone when the click
        // arrives.
        connect(navRow, &SidebarRow::clicked, this, [this, title] { setSelectedSection(title); });
        navLayout->addWidget(navRow);
        m_navRows.append(navRow);
    }
    navLayout->addStretch(1);
    row->addWidget(nav);

    auto* content = new Backdrop(Color::themePanel());
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 20, 24, 16);
    m_header = themedLabel({}, 15, Color::themeTextPrimary(), QFont::DemiBold);
    header->addWidget(m_header);
    header->addStretch(1);
    auto* close = new IconButton(QStringLiteral("xmark"), 12, 24);
    close->setBackdrop(Color::themeBorderLight());
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(tr("Close"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::close);
    header->addWidget(close);
    contentLayout->addLayout(header);
    auto* divider = new Backdrop(Color::themeBorderLight());
    divider->setFixedHeight(1);
    contentLayout->addWidget(divider);

    m_sections = new QStackedWidget;
    // The billing object already exists here, as the initializer list creates it. The section
    // receives a reference to it, and the dialog is its parent.
    m_account = new AccountSection(m_aiSettings, m_auth, *m_billing);
    // Pages must be added in the order of sectionTitles, because setSelectedSection uses a title's
    // index as the page index.
    m_sections->addWidget(makeGeneral());
    m_sections->addWidget(m_account);
    m_sections->addWidget(makePreferences());
    m_sections->addWidget(makeShortcuts());
    m_sections->addWidget(makeAbout());
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the padded widget follow the viewport's width; horizontal scrolling is turned off
    // below.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* padded = new QWidget;
    padded->setAutoFillBackground(false);
    auto* paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(24, 24, 24, 24);
    paddedLayout->addWidget(m_sections);
    // The stretch takes up spare height, so short content stays at the top.
    paddedLayout->addStretch(1);
    scroll->setWidget(padded);
    // The panel's backdrop shows through the scroll area.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    contentLayout->addWidget(scroll, 1);
    row->addWidget(content, 1);

    // Must come after the header, the navigation rows and the stack are built, since it touches
    // all three.
    setSelectedSection(QStringLiteral("General"));
}

SettingsView::~SettingsView() = default;

const QStringList& SettingsView::sectionTitles()
{
    // The titles double as lookup keys for setSelectedSection and are therefore compared in this
    // exact form.
    static const QStringList titles = {QStringLiteral("General"), QStringLiteral("Account"),
                                       QStringLiteral("Preferences"), QStringLiteral("Shortcuts"),
                                       QStringLiteral("About")};
    return titles;
}

QString SettingsView::nativeKeys(const QString& portable)
{
    // Parsing the portable form first makes the input independent of the platform: "Ctrl+N" stays
    // so on Linux and becomes the Command symbol with N on macOS.
    return QKeySequence(portable, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

void SettingsView::setSelectedSection(const QString& title)
{
    m_selectedSection = title;
    m_header->setText(title);
    const qsizetype index = sectionTitles().indexOf(title);
    // Any other title shows About.
    m_sections->setCurrentIndex(index < 0 ? int(sectionTitles().size()) - 1 : int(index));
    // An unknown title matches no row, so none is highlighted even though a page is shown.
    for (SidebarRow* navRow : std::as_const(m_navRows))
        navRow->setSelected(navRow->title() == title);
}

void SettingsView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs each time the dialog is shown, not once at construction.
    m_aiSettings.load();
}

QWidget* SettingsView::makeGeneral()
{
    QVBoxLayout* layout = nullptr;
    QWidget* section = makeColumn(16, layout);
    m_autoSave = makeToggle(tr("Auto-save drawings"));
    m_grid = makeToggle(tr("Show grid by default"));
    m_darkMode = makeToggle(tr("Dark mode"));
    // What the sheet opens with is shown, never written back.
    m_autoSave->setChecked(m_preferences.boolValue(PreferenceKeys::autoSave).value_or(true));
    // A preference with no stored value falls back to the default given here: on for auto-save and
    // the grid, off for dark mode.
    m_grid->setChecked(m_preferences.boolValue(PreferenceKeys::gridDefault).value_or(true));
    m_darkMode->setChecked(m_preferences.boolValue(PreferenceKeys::darkMode).value_or(false));
    for (QCheckBox* toggle : {m_autoSave, m_grid, m_darkMode})
        layout->addWidget(toggle);

    // The toggles are connected only after setChecked above; connected earlier, a default that
    // turns a box on would be written to the preferences as if the user had chosen it.
    connect(m_autoSave, &QCheckBox::toggled, this, [this](bool on) { m_preferences.setValue(PreferenceKeys::autoSave, on); });
    connect(m_grid, &QCheckBox::toggled, this, [this](bool on) {
        m_preferences.setValue(PreferenceKeys::gridDefault, on);
        // Without an app state the choice is still stored but no open canvas changes.
        if (m_appState)
            m_appState->setGridEnabled(on);
    });
    connect(m_darkMode, &QCheckBox::toggled, this, [this](bool on) {
        // One toggle drives three things: the stored preference, the theme shared by the
        // application, and the canvas background of the window behind this dialog.
        m_preferences.setValue(PreferenceKeys::darkMode, on);
        // Qt 6.4 cannot force the platform's colour scheme: the theme swaps
        // the application palette instead, for every window.
        Theme::shared().setAppearance(on ? Appearance::Dark : Appearance::Light);
        if (m_appState)
            m_appState->setCanvasBackground(on ? QStringLiteral("#1e1e1e") : QStringLiteral("#ffffff"));
    });
    return section;
}

QWidget* SettingsView::makePreferences()
{
    QVBoxLayout* layout = nullptr;
    QWidget* section = makeColumn(8, layout);
    layout->addWidget(themedLabel(tr("Default stroke width"), 12, Color::themeTextSecondary(), QFont::Medium));
    auto* row = new QHBoxLayout;
    m_strokeSlider = new QSlider(Qt::Horizontal);
    // QSlider holds integers, so widths are scaled by 1000: the range is 1000 to 8000, and 5600
    // stands for 5.6 pixels.
    m_strokeSlider->setRange(1 * strokeWidthSteps, 8 * strokeWidthSteps);
    m_strokeLabel = themedLabel({}, 10, Color::themeTextSecondary());
    m_strokeLabel->setFixedWidth(30);
    row->addWidget(m_strokeSlider, 1);
    row->addWidget(m_strokeLabel);
    layout->addLayout(row);

    const double stored = m_preferences.doubleValue(PreferenceKeys::defaultStrokeWidth).value_or(2.0);
    // NaN would pass through std::clamp unchanged and has no valid integer for lround, so a
    // non-finite value is replaced first.
    const double width = std::isfinite(stored) ? stored : 2.0;
    {
        const QSignalBlocker blocker(m_strokeSlider);
        // A stored width of 12 puts the slider at its upper end, 8000, and the stored preference
        // stays as it was.
        m_strokeSlider->setValue(int(std::lround(std::clamp(width, 1.0, 8.0) * strokeWidthSteps)));
    }
    showStrokeWidth(width);
    connect(m_strokeSlider, &QSlider::valueChanged, this, [this](int value) {
        // The cast keeps the fraction: 5600 gives 5.6, where integer division would give 5.
        const double width = double(value) / strokeWidthSteps;
        m_preferences.setValue(PreferenceKeys::defaultStrokeWidth, width);
        if (m_appState)
            m_appState->setStrokeWidth(width);
        // The label is refreshed here as well as at construction, since nothing else ties it to
        // the slider.
        showStrokeWidth(width);
    });
    return section;
}

void SettingsView::showStrokeWidth(double width)
{
    // Cuts the fraction off instead of rounding, so 5.6 reads "5px"; the preference keeps the full
    // value.
    m_strokeLabel->setText(QString::number(std::trunc(width), 'f', 0) + QStringLiteral("px"));
}

QWidget* SettingsView::makeShortcuts()
{
    QVBoxLayout* layout = nullptr;
    QWidget* section = makeColumn(10, layout);
    // These rows are display text and bind no keys, so a changed shortcut has to be updated here
    // too. Single digits are shown as they are, while combinations pass through nativeKeys.
    const QList<QPair<QString, QString>> rows = {
        {tr("Select"), QStringLiteral("1")},
        {tr("Rectangle"), QStringLiteral("2")},
        {tr("Diamond"), QStringLiteral("3")},
        {tr("Ellipse"), QStringLiteral("4")},
        {tr("Arrow"), QStringLiteral("5")},
        {tr("Line"), QStringLiteral("6")},
        {tr("Free-hand draw"), QStringLiteral("7")},
        {tr("Text"), QStringLiteral("8")},
        {tr("Image"), QStringLiteral("9")},
        {tr("Eraser"), QStringLiteral("0")},
        {tr("New Drawing"), nativeKeys(QStringLiteral("Ctrl+N"))},
        {tr("Duplicate"), nativeKeys(QStringLiteral("Ctrl+D"))},
        {tr("Copy / Paste"), nativeKeys(QStringLiteral("Ctrl+C")) + QStringLiteral(" / ")
                                 + nativeKeys(QStringLiteral("Ctrl+V"))},
        {tr("Unlock All"), nativeKeys(QStringLiteral("Ctrl+Shift+L"))},
        {tr("Undo"), nativeKeys(QStringLiteral("Ctrl+Z"))},
        {tr("Redo"), nativeKeys(QStringLiteral("Ctrl+Shift+Z"))},
    };
    for (const auto& [action, keys] : rows) {
        auto* line = new QHBoxLayout;
        line->addWidget(themedLabel(action, 13, Color::themeTextPrimary()));
        line->addStretch(1);
        QLabel* keyText = themedLabel(keys, 12, Color::themeTextSecondary(), QFont::Medium);
        // All key labels share this object name, so a findChildren call with it returns every one
        // of them.
        keyText->setObjectName(QStringLiteral("shortcutKeys"));
        // Starting from the label's own font keeps its size and weight while the family changes.
        QFont mono = keyText->font();
        mono.setFamily(QStringLiteral("monospace"));
        // The hint steers font matching to another fixed-pitch font when no family of that name
        // exists.
        mono.setStyleHint(QFont::Monospace);
        keyText->setFont(mono);
        keyText->setContentsMargins(8, 3, 8, 3);
        keyText->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;")
                                   .arg(Color::themeBorderLight().current().name()));
        line->addWidget(keyText);
        layout->addLayout(line);
    }
    return section;
}

QWidget* SettingsView::makeAbout()
{
    QVBoxLayout* layout = nullptr;
    QWidget* section = makeColumn(12, layout);
    layout->addWidget(themedLabel(QStringLiteral("Korvel"), 17, Color::themeTextPrimary(), QFont::DemiBold));
    // KORVEL_VERSION must expand to a string literal, because QStringLiteral works at compile
    // time.
    layout->addWidget(themedLabel(tr("Version ") + QStringLiteral(KORVEL_VERSION), 13, Color::themeTextSecondary()));
    layout->addWidget(
        themedLabel(tr("A native desktop whiteboard for hand-drawn diagrams."), 13, Color::themeTextSecondary()));
    return section;
}

} // namespace korvel
