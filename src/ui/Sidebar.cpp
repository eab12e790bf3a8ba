/*
 * Builds the whole column once in the constructor, from the header down to the settings row. After
 * that the list of recent drawings is the part that is rebuilt, when the document store reports a
 * change or when "More" is chosen. Clicks on navigation and drawing rows leave as signals, while
 * the settings sheet is opened here. The background and the divider line are painted by the
 * sidebar itself, behind its child widgets.
 */
#include "ui/Sidebar.h"

#include "editor/AppState.h"
#include "editor/DocumentStore.h"
#include "ui/ContentView.h"
#include "ui/DocumentMenu.h"
#include "ui/Icons.h"
#include "ui/NewDrawingButton.h"
#include "ui/SettingsView.h"
#include "ui/SidebarRow.h"
#include "ui/Theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QToolButton>

namespace korvel {

namespace {

constexpr int kLogoSize = 32;
constexpr qreal kCornerRadius = 26;
constexpr int kCaption = 11;
constexpr int kCaption2 = 10;
const QMargins kRowPadding(12, 9, 12, 9);

// Made without a parent; the layout it is added to gives it one. Plain text format keeps markup
// characters in a text from being interpreted.
QLabel* makeLabel(const QString& text, int pixelSize, const Color& color, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(pixelSize, weight));
    Theme::keepTextColor(*label, color);
    return label;
}

// An empty text leaves the button in its default icon-only style, as the plus button uses it.
// Without focus, a click here does not take the keyboard away from the widget being worked in.
QToolButton* makePlainButton(const QString& icon, const QString& text, int pixelSize)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Theme::font(pixelSize));
    button->setIcon(Icons::named(icon, Color::themeTextMuted()));
    button->setIconSize(QSize(pixelSize, pixelSize));
    Theme::keepTextColor(*button, Color::themeTextMuted());
    if (!text.isEmpty()) {
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

// Renders at device resolution: at a ratio of 2 the pixmap is 64 by 64 pixels. The ratio is set
// after painting, so the renderer fills the raw pixels and the label then shows them as 32 by 32.
QPixmap logoPixmap(qreal devicePixelRatio)
{
    QSvgRenderer renderer(QStringLiteral(":/logo/logo.svg"));
    QPixmap pixmap(QSize(kLogoSize, kLogoSize) * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

Sidebar::Sidebar(DocumentStore& documents, AppState& appState, Preferences preferences, QWidget* parent)
    : QWidget(parent)
    , m_documents(documents)
    , m_appState(appState)
    , m_preferences(preferences)
    , m_newDrawing(new NewDrawingButton)
{
    setFixedWidth(fixedWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(makeHeader());

    auto* newDrawingRow = new QHBoxLayout;
    newDrawingRow->setContentsMargins(20, 0, 20, 20);
    newDrawingRow->addWidget(m_newDrawing);
    layout->addLayout(newDrawingRow);
    connect(m_newDrawing, &QAbstractButton::clicked, this, &Sidebar::newDrawingRequested);

    auto* nav = new QVBoxLayout;
    nav->setContentsMargins(12, 0, 12, 0);
    nav->setSpacing(4);
    for (const QString& title : navTitles()) {
        auto* row = new SidebarRow(navIcon(title), Color::themeTextSecondary(), title, kRowPadding);
        // The row does not select itself; the highlight moves when setSelectedItem() is called.
        connect(row, &SidebarRow::clicked, this, [this, title] { emit navClicked(title); });
        nav->addWidget(row);
        m_navRows.append(row);
    }
    layout->addLayout(nav);

    layout->addWidget(makeRecentHeader());
    m_recentList = new QVBoxLayout;
    m_recentList->setContentsMargins(12, 0, 12, 0);
    m_recentList->setSpacing(4);
    // This label stays in the list's layout for good and is shown or hidden by rebuildRecents(),
    // ahead of the drawing rows.
    m_emptyRecents = makeLabel(tr("No drawings yet"), kCaption, Color::themeTextMuted());
    m_emptyRecents->setContentsMargins(12, 0, 12, 0);
    m_recentList->addWidget(m_emptyRecents);
    layout->addLayout(m_recentList);

    auto* moreRow = new QHBoxLayout;
    moreRow->setContentsMargins(20, 10, 20, 0);
    m_more = makePlainButton(QStringLiteral("ellipsis"), tr("More"), kCaption);
    moreRow->addWidget(m_more);
    moreRow->addStretch();
    layout->addLayout(moreRow);
    connect(m_more, &QAbstractButton::clicked, this, &Sidebar::showMore);

    // Takes up the spare height, which keeps the divider and the settings row at the bottom.
    layout->addStretch();
    auto* dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(20, 0, 20, 0);
    // An empty widget that reserves the line's place in the layout; paintEvent() fills its
    // geometry.
    m_divider = new QWidget;
    m_divider->setFixedHeight(1);
    dividerRow->addWidget(m_divider);
    layout->addLayout(dividerRow);

    m_settingsRow = new SidebarRow(QStringLiteral("gearshape"), Color::themeTextSecondary(), tr("Settings"),
                                   QMargins(20, 14, 20, 14));
    layout->addWidget(m_settingsRow);
    connect(m_settingsRow, &SidebarRow::clicked, this, &Sidebar::openSettings);

    connect(&m_documents, &DocumentStore::documentsChanged, this, &Sidebar::rebuildRecents);
    // Comes last because it uses the list layout, the empty label and the "More" button created
    // above.
    rebuildRecents();
}

const QStringList& Sidebar::navTitles()
{
    static const QStringList titles{QStringLiteral("Canvas"), QStringLiteral("All Drawings"),
                                    QStringLiteral("Recents"), QStringLiteral("Favorites"), QStringLiteral("Trash")};
    return titles;
}

// The canvas has its icon here; the other titles take theirs from the content view.
QString Sidebar::navIcon(const QString& title)
{
    if (title == QLatin1String("Canvas"))
        return QStringLiteral("square.on.square.badge.person.crop");
    return ContentView::iconForNav(title);
}

QWidget* Sidebar::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 24, 20, 20);
    row->setSpacing(10);
    auto* logo = new QLabel;
    logo->setFixedSize(kLogoSize, kLogoSize);
    logo->setPixmap(logoPixmap(devicePixelRatioF()));
    row->addWidget(logo);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(makeLabel(QStringLiteral("Korvel"), 13, Color::themeTextPrimary(), QFont::DemiBold));
    names->addWidget(makeLabel(tr("Think. Draw. Share."), kCaption, Color::themeTextSecondary()));
    row->addLayout(names);
    row->addStretch();
    return header;
}

QWidget* Sidebar::makeRecentHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 24, 20, 10);
    row->addWidget(makeLabel(tr("RECENT"), kCaption2, Color::themeTextMuted()));
    row->addStretch();
    m_plus = makePlainButton(QStringLiteral("plus"), QString(), kCaption);
    m_plus->setToolTip(tr("New drawing"));
    row->addWidget(m_plus);
    connect(m_plus, &QAbstractButton::clicked, this, &Sidebar::newDrawingRequested);
    return header;
}

// Rows are matched by title, so a title that no row has leaves them all unselected.
void Sidebar::setSelectedItem(const QString& title)
{
    m_selectedItem = title;
    for (SidebarRow* row : std::as_const(m_navRows))
        row->setSelected(row->title() == title);
}

void Sidebar::showMore()
{
    if (m_showMoreProjects)
        return;
    m_showMoreProjects = true;
    rebuildRecents();
}

// Replaces all the drawing rows with new ones made from the store's current list. With 7 recent
// drawings, 4 rows and "More" are shown at first; after showMore() there are 7 rows and the button
// is gone.
void Sidebar::rebuildRecents()
{
    // A row may be the one whose menu or click changed the library, so the
    // old rows go once their handlers have returned.
    for (SidebarRow* row : std::as_const(m_recentRows)) {
        // Hidden at once, since a hidden widget takes no room in the layout while it waits for its
        // deletion.
        row->hide();
        row->deleteLater();
    }
    m_recentRows.clear();
    const QList<DocumentMeta> recents = m_documents.recents();
    // mid() returns what there is when the list is shorter than the limit.
    const QList<DocumentMeta> shown = recents.mid(0, m_showMoreProjects ? moreRecents : fewRecents);
    for (const DocumentMeta& doc : shown) {
        auto* row = new SidebarRow(QStringLiteral("doc.fill"), Color::fromHex(doc.colorHex), doc.name, kRowPadding);
        row->setShowsHeart(doc.isFavorite);
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        // The handlers keep their own copy of the metadata, as the list it comes from ends with
        // this function.
        connect(row, &SidebarRow::clicked, this, [this, doc] { emit openDocumentRequested(doc); });
        // The position arrives in the row's coordinates, while popup() wants global ones. Unlike
        // exec(), popup() returns at once.
        connect(row, &QWidget::customContextMenuRequested, this,
                [this, row, doc](const QPoint& at) { menuFor(doc)->popup(row->mapToGlobal(at)); });
        m_recentList->addWidget(row);
        m_recentRows.append(row);
    }
    m_emptyRecents->setVisible(recents.isEmpty());
    m_more->setVisible(!m_showMoreProjects && recents.size() > fewRecents);
}

// Choosing to open the drawing emits the same signal as a click on its row.
QMenu* Sidebar::menuFor(const DocumentMeta& doc)
{
    DocumentMenu::Actions actions;
    actions.open = [this](const DocumentMeta& chosen) { emit openDocumentRequested(chosen); };
    return DocumentMenu::create(doc, DocumentMenu::Place::library, m_documents, actions, this);
}

// Does nothing while the sheet is visible. Closing deletes the sheet and m_settings, a QPointer,
// then becomes null, so the next call builds a fresh one. open() returns immediately and does not
// wait for the user.
void Sidebar::openSettings()
{
    if (showSettings())
        return;
    m_settings = new SettingsView(m_appState.aiSettings(), m_appState.auth(), &m_appState, m_preferences, this);
    m_settings->setAttribute(Qt::WA_DeleteOnClose);
    m_settings->open();
}

void Sidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Square on the left, where the sidebar meets the window's edge; rounded
    // on the right, where it meets the main area.
    const QRectF area(rect());
    QPainterPath background;
    // The two shapes overlap, and the winding rule fills their union; the default odd-even rule
    // would leave the overlap empty. At a width of 250 the plain rectangle covers the first 224,
    // leaving just the right-hand corners rounded.
    background.setFillRule(Qt::WindingFill);
    background.addRoundedRect(area, kCornerRadius, kCornerRadius);
    background.addRect(area.adjusted(0, 0, -kCornerRadius, 0));
    painter.fillPath(background, Color::themeSidebar().current());
    // The divider is a direct child of the sidebar, so its geometry is already in the painter's
    // coordinates.
    painter.fillRect(m_divider->geometry(), Color::themeBorderLight().current());
}

} // namespace korvel
