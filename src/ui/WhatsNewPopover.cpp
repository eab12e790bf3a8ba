/*
 * Shows the service's state as one exchangeable widget under a fixed heading. Each of the
 * connected change signals leads to rebuild(), which discards the old content and builds the new
 * one from what the service holds at that moment, so no partial updates have to be kept in step.
 * The list is built row by row, its height is measured once the rows are in place, and it scrolls
 * when it would outgrow the popover.
 */
#include "ui/WhatsNewPopover.h"

#include "services/UpdatesService.h"
#include "ui/CapsuleLabel.h"
#include "ui/Hairline.h"
#include "ui/Icons.h"
#include "ui/PlainLabel.h"
#include "ui/Spinner.h"
#include "ui/TextLinkButton.h"
#include "ui/UiFont.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvel {

namespace {

constexpr int popoverWidth = 320;
constexpr int popoverMaxHeight = 420;

} // namespace

// Both references are kept, so the service and the opener must outlive the popover. The heading
// has to exist before the first rebuild(), because list() measures it. That call fills the popover
// at once, since the signals only tell of later changes.
WhatsNewPopover::WhatsNewPopover(UpdatesService& service, UrlOpener& opener, QWidget* parent)
    : Popover(parent)
    , m_service(service)
    , m_opener(opener)
    , m_layout(new QVBoxLayout(this))
{
    setFixedWidth(popoverWidth);
    setMaximumHeight(popoverMaxHeight);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_heading = new PlainLabel(tr("What's New"), 15, QFont::DemiBold, Color::themeTextPrimary(), this);
    m_heading->setContentsMargins(16, 14, 16, 10);
    m_layout->addWidget(m_heading);
    m_layout->addWidget(new Hairline(0, this));

    connect(&m_service, &UpdatesService::itemsChanged, this, &WhatsNewPopover::rebuild);
    connect(&m_service, &UpdatesService::isLoadingChanged, this, &WhatsNewPopover::rebuild);
    connect(&m_service, &UpdatesService::loadErrorChanged, this, &WhatsNewPopover::rebuild);
    rebuild();
}

std::optional<QUrl> WhatsNewPopover::learnMoreUrl(const std::optional<QString>& url)
{
    if (!url || url->isEmpty())
        return std::nullopt;
    // Strict parsing rejects malformed input instead of repairing it. An address without a scheme
    // still parses, as a relative one, and is dropped for its empty host.
    const QUrl parsed(*url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return std::nullopt;
    // QUrl keeps the scheme in lower case, so HTTPS in capitals passes too.
    if (parsed.scheme() != QLatin1String("https") && parsed.scheme() != QLatin1String("http"))
        return std::nullopt;
    return parsed;
}

void WhatsNewPopover::rebuild()
{
    if (m_contentWidget) {
        // Out of the popover at once; deleted once the running event is done.
        m_layout->removeWidget(m_contentWidget);
        m_contentWidget->hide();
        m_contentWidget->setParent(nullptr);
        m_contentWidget->deleteLater();
    }
    // Entries win over the loading flag, so a refresh leaves the old list on show, and a load
    // error is mentioned only when there are no entries.
    if (!m_service.items().isEmpty()) {
        m_content = Content::list;
        m_contentWidget = list();
    } else if (m_service.isLoading()) {
        m_content = Content::loading;
        m_contentWidget = loadingState();
    } else {
        m_content = Content::empty;
        m_contentWidget = emptyState();
    }
    m_layout->addWidget(m_contentWidget);
    adjustSize();
}

QWidget* WhatsNewPopover::loadingState()
{
    auto* state = new QWidget(this);
    state->setObjectName(QStringLiteral("loadingState"));
    auto* layout = new QHBoxLayout(state);
    layout->setContentsMargins(0, 28, 0, 28);
    layout->addStretch();
    layout->addWidget(new Spinner(Color::themeTextSecondary().current(), 16, state));
    layout->addStretch();
    return state;
}

QWidget* WhatsNewPopover::emptyState()
{
    auto* state = new QWidget(this);
    state->setObjectName(QStringLiteral("emptyState"));
    auto* layout = new QVBoxLayout(state);
    layout->setContentsMargins(0, 28, 0, 28);
    layout->setSpacing(6);
    auto* icon = new QLabel(state);
    // The pixmap is a finished picture in the colour of this moment; it is replaced only by the
    // next rebuild.
    icon->setPixmap(Icons::pixmap(QStringLiteral("bell.slash"), Color::themeTextMuted().current(), QSize(20, 20),
                                  devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    const QString sentence = m_service.loadError() ? tr("Couldn't load updates") : tr("No updates yet");
    auto* label = new PlainLabel(sentence, 12, QFont::Normal, Color::themeTextSecondary(), state);
    label->setObjectName(QStringLiteral("emptySentence"));
    layout->addWidget(label, 0, Qt::AlignHCenter);
    return state;
}

QWidget* WhatsNewPopover::list()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* column = new QWidget(scroll);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QList<UpdateItem>& items = m_service.items();
    for (const UpdateItem& item : items) {
        layout->addWidget(updateRow(item));
        if (item.id != items.last().id) {
            auto* divider = new Hairline(16, column);
            divider->setObjectName(QStringLiteral("divider"));
            layout->addWidget(divider);
        }
    }
    scroll->setWidget(column);
    // As tall as the rows need, up to what the popover leaves under its heading.
    const int rowsHeight = layout->totalHeightForWidth(popoverWidth);
    // A heading 43 high leaves 420 - 43 - 1 = 376, the 1 being for the hairline.
    const int room = popoverMaxHeight - m_heading->sizeHint().height() - 1;
    // Wrapped bodies grow taller as they get narrower, which is why the rows were measured at the
    // popover's width. The layout answers -1 when nothing in it depends on width, and then the
    // size hint serves.
    scroll->setFixedHeight(std::min(rowsHeight > 0 ? rowsHeight : column->sizeHint().height(), room));
    return scroll;
}

// The row is made without a parent; adding it to the column's layout in list() gives it one.
QWidget* WhatsNewPopover::updateRow(const UpdateItem& item)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("updateRow"));
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(6);

    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(typeBadge(item.type));
    auto* title = new PlainLabel(item.title, 13, QFont::DemiBold, Color::themeTextPrimary(), row);
    title->setObjectName(QStringLiteral("title"));
    line->addWidget(title);
    line->addStretch();
    auto* date = new PlainLabel(item.date, 11, QFont::Normal, Color::themeTextMuted(), row);
    date->setObjectName(QStringLiteral("date"));
    line->addWidget(date);
    // This is also where the badge, made without a parent, gets one: until now its line belonged
    // to no widget.
    layout->addLayout(line);

    auto* body = new PlainLabel(item.body, 12, QFont::Normal, Color::themeTextSecondary(), row);
    body->setObjectName(QStringLiteral("body"));
    body->setWordWrap(true);
    layout->addWidget(body);

    if (const std::optional<QUrl> url = learnMoreUrl(item.url)) {
        auto* link = new TextLinkButton(tr("Learn more"), uiFont(12, QFont::Medium), Color::themeAccentDark(), row);
        link->setObjectName(QStringLiteral("learnMore"));
        // The handler keeps its own copy of the address, because item refers into the service's
        // list, which can change before the click.
        connect(link, &TextLinkButton::clicked, this, [this, url = *url] { m_opener.openUrl(url); });
        layout->addWidget(link, 0, Qt::AlignLeft);
    }
    return row;
}

// Matching is exact and case-sensitive, and an unknown or empty type keeps the NEWS badge. The
// fill is a pointer because a reference could not be switched to another colour.
QWidget* WhatsNewPopover::typeBadge(const QString& type)
{
    QString text = QStringLiteral("NEWS");
    const Color* fill = &Color::themeTextMuted();
    if (type == QLatin1String("feature")) {
        text = QStringLiteral("NEW");
        fill = &Color::themeAccent();
    } else if (type == QLatin1String("fix")) {
        text = QStringLiteral("FIX");
        fill = &Color::themeSuccess();
    }
    auto* badge = new CapsuleLabel(text, 9, *fill, 6, 2);
    badge->setObjectName(QStringLiteral("typeBadge"));
    return badge;
}

} // namespace korvel
