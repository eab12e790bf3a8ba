/*
 * Shows one library view as a scrolling grid of cards, or a placeholder when the view has no
 * drawings. setSelectedNav, a change in the DocumentStore and a change of appearance all end in
 * rebuild, which replaces the cards, refreshes the placeholder and asks for a new layout.
 * CardGrid, the scrolled widget, reads the same card list through a reference, so the list must be
 * complete before relayout runs. Requests to open or create a drawing leave as signals, while the
 * context menu is given the store itself.
 */
#include "ui/LibraryGrid.h"

#include "editor/DocumentStore.h"
#include "platform/Clock.h"
#include "ui/Color.h"
#include "ui/ContentView.h"
#include "ui/DocumentCard.h"
#include "ui/DocumentMenu.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace korvel {

namespace {

constexpr int kEmptyIconSize = 40;

// The scrolled content: cards placed in columns, or the empty state over the
// whole area. Its height follows its width, so the scroll area knows how far
// to scroll.
class CardGrid : public QWidget {
public:
    explicit CardGrid(const QList<DocumentCard*>& cards)
        : m_cards(cards)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // As the widget has no layout of its own, this flag is what tells the scroll area to ask
        // heightForWidth.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setEmptyState(QWidget* emptyState) { m_emptyState = emptyState; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (m_cards.isEmpty())
            return LibraryGrid::emptyStateHeight;
        const int columns = LibraryGrid::columnCount(width);
        // Rounds up to whole rows: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows, with 2 gaps
        // between them.
        const auto rows = int((m_cards.size() + columns - 1) / columns);
        return 2 * LibraryGrid::padding + rows * DocumentCard::height + (rows - 1) * LibraryGrid::spacing;
    }

    void placeChildren()
    {
        m_emptyState->setGeometry(rect());
        const int columns = LibraryGrid::columnCount(width());
        const int inner = width() - 2 * LibraryGrid::padding - (columns - 1) * LibraryGrid::spacing;
        // Shares the rest of the width evenly, dropping the remainder. At a width of 800 there are
        // 3 columns, 800 - 48 - 32 = 720 is left and each card is 240 wide. A very narrow grid
        // would give zero or less, hence the floor of 1.
        const int columnWidth = std::max(1, inner / columns);
        for (qsizetype i = 0; i < m_cards.size(); ++i) {
            const int column = int(i % columns);
            const int row = int(i / columns);
            m_cards[i]->setGeometry(LibraryGrid::padding + column * (columnWidth + LibraryGrid::spacing),
                                    LibraryGrid::padding + row * (DocumentCard::height + LibraryGrid::spacing),
                                    columnWidth, DocumentCard::height);
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeChildren(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Color::themeCanvas().current());
    }

private:
    // Refers to the list the LibraryGrid owns, so a rebuild is seen here without handing the cards
    // over again.
    const QList<DocumentCard*>& m_cards;
    QWidget* m_emptyState = nullptr;
};

} // namespace

LibraryGrid::LibraryGrid(DocumentStore& documents, const Clock& clock, QWidget* parent)
    : QScrollArea(parent)
    , m_documents(documents)
    , m_clock(clock)
{
    auto* grid = new CardGrid(m_cards);
    m_grid = grid;
    m_emptyState = makeEmptyState();
    m_emptyState->setParent(grid);
    // The grid must have its empty state before setWidget and rebuild, since placeChildren uses
    // the pointer unchecked.
    grid->setEmptyState(m_emptyState);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always present, the width left for the cards does not depend on their height,
    // so the columns do not shift when the content grows long enough to scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidget(grid);
    connect(&m_documents, &DocumentStore::documentsChanged, this, &LibraryGrid::rebuild);
    // The empty state's icon is drawn in the appearance's colour.
    connect(&Theme::shared(), &Theme::appearanceChanged, this, &LibraryGrid::rebuild);
    rebuild();
}

int LibraryGrid::columnCount(int width)
{
    // n columns need n * 180 + (n - 1) * 16 + 48 pixels; adding one gap to the width makes each
    // column cost 196. At a width of 620 this gives 588 / 196 = 3, and at 619 it gives 2.
    return std::max(1, (width - 2 * padding + spacing) / (minimumColumnWidth + spacing));
}

QList<DocumentMeta> LibraryGrid::drawingsFor(const QString& nav, const DocumentStore& documents)
{
    if (nav == QLatin1String("Recents"))
        return documents.recents();
    if (nav == QLatin1String("Favorites"))
        return documents.favorites();
    if (nav == QLatin1String("Trash"))
        return documents.trashed();
    // Any name not matched above ends here, not just "All Drawings".
    return documents.allDrawings();
}

QWidget* LibraryGrid::makeEmptyState()
{
    auto* empty = new QWidget;
    auto* column = new QVBoxLayout(empty);
    column->setAlignment(Qt::AlignHCenter);
    column->addSpacerItem(new QSpacerItem(0, 120, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_emptyIcon = new QLabel;
    m_emptyIcon->setFixedSize(kEmptyIconSize, kEmptyIconSize);
    column->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    m_emptyTitle = new QLabel;
    m_emptyTitle->setTextFormat(Qt::PlainText);
    m_emptyTitle->setFont(Theme::font(15, QFont::Medium));
    m_emptyTitle->setContentsMargins(0, 8, 0, 0);
    Theme::keepTextColor(*m_emptyTitle, Color::themeTextPrimary());
    column->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    auto* message = new QLabel(tr("No drawings here yet."));
    message->setFont(Theme::font(13));
    Theme::keepTextColor(*message, Color::themeTextSecondary());
    column->addWidget(message, 0, Qt::AlignHCenter);
    auto* create = new QToolButton;
    create->setText(tr("Create a drawing"));
    create->setAutoRaise(true);
    create->setFont(Theme::font(13));
    Theme::keepTextColor(*create, Color::themeAccentDark());
    m_create = create;
    column->addSpacing(6);
    column->addWidget(create, 0, Qt::AlignHCenter);
    column->addStretch();
    connect(create, &QAbstractButton::clicked, this, &LibraryGrid::newDrawingRequested);
    return empty;
}

void LibraryGrid::setSelectedNav(const QString& nav)
{
    m_nav = nav;
    // Built afresh even for the same view: the dates read from now.
    rebuild();
}

bool LibraryGrid::showsEmptyState() const
{
    return m_cards.isEmpty();
}

void LibraryGrid::rebuild()
{
    // A card may be the one whose menu changed the library, so the old cards
    // go once their handlers have returned.
    for (DocumentCard* card : std::as_const(m_cards)) {
        // Hidden at once, because the deletion waits for the event loop and the new cards take the
        // same places.
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    const bool inTrash = m_nav == QLatin1String("Trash");
    // Read once, so all the cards measure their age from the same moment.
    const double now = m_clock.now();
    for (const DocumentMeta& doc : drawingsFor(m_nav, m_documents)) {
        auto* card = new DocumentCard(doc, inTrash, ContentView::relativeDate(doc.modifiedAt, now), m_grid);
        card->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(card, &DocumentCard::openRequested, this, &LibraryGrid::openRequested);
        connect(card, &QWidget::customContextMenuRequested, this,
                [this, card](const QPoint& at) { menuFor(*card)->popup(card->mapToGlobal(at)); });
        // A child added to a parent that is already visible stays hidden until it is shown.
        card->show();
        m_cards.append(card);
    }

    m_emptyIconName = ContentView::iconForNav(m_nav);
    m_emptyIcon->setPixmap(Icons::pixmap(m_emptyIconName, Color::themeTextMuted().current(),
                                         QSize(kEmptyIconSize, kEmptyIconSize), devicePixelRatioF()));
    m_emptyTitle->setText(m_nav);
    m_create->setVisible(m_nav == QLatin1String("All Drawings") || m_nav == QLatin1String("Recents"));
    m_emptyState->setVisible(m_cards.isEmpty());
    relayout();
}

void LibraryGrid::relayout()
{
    // The scroll area sizes its content again on a layout request.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
    // Placed directly as well, since a content size that did not change brings no resize event and
    // the new cards would stay unplaced.
    static_cast<CardGrid*>(m_grid)->placeChildren();
}

QMenu* LibraryGrid::menuFor(const DocumentCard& card)
{
    DocumentMenu::Actions actions;
    actions.open = [this](const DocumentMeta& doc) { emit openRequested(doc); };
    actions.deletedForever = [this](const QString& id) { emit deletedForever(id); };
    const auto place = card.inTrash() ? DocumentMenu::Place::trash : DocumentMenu::Place::library;
    return DocumentMenu::create(card.document(), place, m_documents, actions, this);
}

} // namespace korvel
