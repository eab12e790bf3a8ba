/*
 * Shows a title with one exchangeable state widget below it: an error, a link with its copy
 * button, or a spinner. The constructor and later updates both go through setContent(), which
 * detaches the old state, clears the pointers into it, builds the new state and fits the height to
 * it. The copied flag belongs to the popover and not to the state widget, so it outlives each
 * exchange.
 */
#include "ui/SharePopover.h"

#include "ui/AccentButton.h"
#include "ui/LinkBox.h"
#include "ui/PlainLabel.h"
#include "ui/Spinner.h"
#include "ui/UiFont.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korvel {

namespace {

// The layout's margins of 16 on each side leave 308 of this for the texts to wrap in.
constexpr int popoverWidth = 340;

} // namespace

SharePopover::SharePopover(const std::optional<ShareService::ShareResult>& result,
                           const std::optional<QString>& error, QWidget* parent)
    : Popover(parent)
    , m_layout(new QVBoxLayout(this))
{
    setFixedWidth(popoverWidth);
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(14);
    m_layout->addWidget(new PlainLabel(tr("Share drawing"), 15, QFont::DemiBold, Color::themeTextPrimary(), this));
    setContent(result, error);
}

// An error wins over a result when both are given; with neither, the spinner is shown.
void SharePopover::setContent(const std::optional<ShareService::ShareResult>& result,
                              const std::optional<QString>& error)
{
    if (m_state) {
        // Out of the popover at once; deleted once the running event is done.
        m_layout->removeWidget(m_state);
        m_state->hide();
        m_state->setParent(nullptr);
        m_state->deleteLater();
    }
    // These point into the state just detached, so they are cleared before a builder sets the ones
    // its own state has. The accessors and copy() can then rely on null meaning "not in this
    // state".
    m_errorLabel = nullptr;
    m_linkBox = nullptr;
    m_copyButton = nullptr;
    if (error) {
        m_content = Content::error;
        m_state = errorState(*error);
    } else if (result) {
        m_content = Content::result;
        m_state = resultState(*result);
    } else {
        m_content = Content::progress;
        m_state = progressState();
    }
    m_layout->addWidget(m_state);
    // A child added to a shown popover stays hidden until it is shown.
    m_state->show();
    // As tall as the wrapped texts need at the fixed width.
    setFixedHeight(m_layout->hasHeightForWidth() ? m_layout->totalHeightForWidth(popoverWidth)
                                                 : m_layout->totalSizeHint().height());
}

QWidget* SharePopover::errorState(const QString& error)
{
    // The label is itself the state widget, so m_state and m_errorLabel name the same object.
    m_errorLabel = new PlainLabel(error, 12, QFont::Normal, Color::themeDanger(), this);
    m_errorLabel->setWordWrap(true);
    return m_errorLabel;
}

QWidget* SharePopover::resultState(const ShareService::ShareResult& result)
{
    auto* state = new QWidget(this);
    auto* column = new QVBoxLayout(state);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* note = new PlainLabel(tr("Anyone with this link can open the drawing. It expires in 90 days."), 12,
                                QFont::Normal, Color::themeTextSecondary(), state);
    note->setWordWrap(true);
    column->addWidget(note);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_linkBox = new LinkBox(result.url, state);
    row->addWidget(m_linkBox, 1, Qt::AlignVCenter);
    m_copyButton = new AccentButton(state);
    m_copyButton->setFont(uiFont(12, QFont::DemiBold));
    m_copyButton->setPadding(14, 8);
    // A rebuilt button takes its text from m_copied, which keeps the mark across a setContent()
    // call.
    m_copyButton->setText(m_copied ? tr("Copied") : tr("Copy"));
    row->addWidget(m_copyButton, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // The link is captured by value, because the result is a reference that need not outlive this
    // call.
    connect(m_copyButton, &AccentButton::clicked, this, [this, url = result.url] { copy(url); });

    column->addWidget(new PlainLabel(tr("Link copied to your clipboard."), 11, QFont::Normal,
                                     Color::themeTextMuted(), state));
    return state;
}

QWidget* SharePopover::progressState()
{
    auto* state = new QWidget(this);
    auto* row = new QHBoxLayout(state);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new Spinner(Color::themeTextSecondary().current(), 16, state));
    row->addStretch();
    return state;
}

void SharePopover::copy(const QString& url)
{
    QGuiApplication::clipboard()->setText(url);
    m_copied = true;
    if (m_copyButton)
        m_copyButton->setText(tr("Copied"));
}

} // namespace korvel
