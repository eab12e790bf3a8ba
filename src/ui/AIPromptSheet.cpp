/*
 * Collects a diagram description, hands it to the generation controller and reacts to the outcome.
 * Two pages share the dialog: the prompt page, built in the constructor, and a login page, added
 * the first time it is needed. showGate chooses between them from the sign-in state and
 * m_sessionExpired. A run goes from generate() through the controller to finished(), with
 * m_isProcessing blocking a second run in between. The editor's key and focus events pass through
 * eventFilter, which starts a run on Return.
 */
#include "ui/AIPromptSheet.h"

#include "account/AISettings.h"
#include "account/AuthManager.h"
#include "editor/AppState.h"
#include "services/AIGenerationController.h"
#include "ui/CapsuleLabel.h"
#include "ui/Hairline.h"
#include "ui/IconButton.h"
#include "ui/Icons.h"
#include "ui/LoginView.h"
#include "ui/PlainLabel.h"
#include "ui/RoundedBox.h"
#include "ui/SendButton.h"
#include "ui/UiFont.h"
#include "ui/WidgetColors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace korvel {

namespace {

constexpr QSize promptSize(720, 520);
// Limits for the whole box around the editor, its margins included; fitEditorHeight clamps to
// them.
constexpr int editorMinHeight = 56;
constexpr int editorMaxHeight = 120;

// The card behind the prompt editor, outlined in the accent while the
// editor has the keyboard focus.
class EditorBox : public QWidget {
public:
    EditorBox(QWidget* focusSource, QWidget* parent)
        : QWidget(parent)
        , m_focusSource(focusSource)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The focus belongs to the editor, not to this box, so a focus change does not repaint the
        // box by itself; the sheet's eventFilter asks for that repaint.
        const bool focused = m_focusSource && m_focusSource->hasFocus();
        paintRoundedBox(painter, QRectF(rect()), 16, Color::themeCard().current(),
                        focused ? Color::themeAccent().current() : Color::themeBorder().current(), focused ? 1.5 : 1.0);
    }

private:
    QWidget* m_focusSource;
};

} // namespace

AIPromptSheet::AIPromptSheet(AppState& appState, AIGenerationController& generation, QWidget* parent)
    : QDialog(parent)
    , m_appState(appState)
    , m_generation(generation)
    , m_pages(new QStackedWidget(this))
{
    setWindowModality(Qt::WindowModal);
#ifdef Q_OS_MACOS
    setWindowFlag(Qt::Sheet);
#endif
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    // The page has to be built before refreshUsage() and showGate() run below, since they use
    // m_usage and m_prompt without a null check.
    m_prompt = promptLayout();
    m_pages->addWidget(m_prompt);

    AuthManager& auth = m_appState.auth();
    // A new sign-in clears the expired mark, so showGate can return to the prompt. A sign-out
    // leaves the mark alone, and the login page shows either way.
    connect(&auth, &AuthManager::isSignedInChanged, this, [this] {
        if (m_appState.auth().isSignedIn())
            m_sessionExpired = false;
        showGate();
    });
    connect(&m_appState.aiSettings(), &AISettings::lastUsageChanged, this, &AIPromptSheet::refreshUsage);
    refreshUsage();
    showGate();
}

QString AIPromptSheet::promptText() const
{
    return m_editor->toPlainText();
}

void AIPromptSheet::setPromptText(const QString& text)
{
    m_editor->setPlainText(text);
}

bool AIPromptSheet::replaceCanvas() const
{
    return m_replace->isChecked();
}

void AIPromptSheet::setReplaceCanvas(bool replace)
{
    m_replace->setChecked(replace);
}

bool AIPromptSheet::canGenerate() const
{
    // Tests the same trimmed text that generate() sends, so a prompt of spaces and line breaks
    // counts as empty.
    return !promptText().trimmed().isEmpty();
}

bool AIPromptSheet::showsLoginPanel() const
{
    // m_login stays null until the login page is first needed, hence the test before the
    // comparison.
    return m_login && m_pages->currentWidget() == m_login;
}

void AIPromptSheet::generate()
{
    // Surrounding white space and blank lines go; the lines inside stay.
    const QString prompt = promptText().trimmed();
    // The Return key calls this method directly, past the disabled state of the send button, so
    // both conditions have to be tested here as well.
    if (prompt.isEmpty() || m_isProcessing)
        return;
    // Set before the controller is called, so that a callback arriving during that call would
    // still end with the sheet idle. The message of an earlier failure goes at the same time.
    setProcessing(true);
    setErrorMessage(QString());
    // The check box is read twice over: its value now, and again whenever the controller calls the
    // lambda, which therefore sees a toggle made during the run.
    m_generation.generate(prompt, replaceCanvas(),
                          {this, [this] { return replaceCanvas(); },
                           [this](const GenerationOutcome& outcome) { finished(outcome); }});
}

// Ends a run. A placed diagram closes the sheet; the other outcomes keep it open with the prompt
// intact, so the user can try again.
void AIPromptSheet::finished(const GenerationOutcome& outcome)
{
    switch (outcome.kind) {
    case GenerationOutcome::Kind::placed:
        accept();
        break;
    case GenerationOutcome::Kind::signInNeeded:
        setErrorMessage(outcome.errorMessage);
        // isSignedIn() may still be true at this point, so the mark is what makes showGate choose
        // the login page. It has to be set before that call.
        m_sessionExpired = true;
        showGate();
        break;
    case GenerationOutcome::Kind::failed:
        setErrorMessage(outcome.errorMessage);
        break;
    }
    // Reached for each outcome, also after accept(), which hides the dialog but returns here.
    setProcessing(false);
}

void AIPromptSheet::setProcessing(bool processing)
{
    // The field has to change first, because refreshSendButton reads it to decide whether the
    // button is enabled.
    m_isProcessing = processing;
    m_send->setProcessing(processing);
    refreshSendButton();
}

void AIPromptSheet::setErrorMessage(const QString& message)
{
    // Keeps the text for errorMessage() and shows the line only when there is something to say, so
    // an empty message also removes its space from the layout.
    m_errorMessage = message;
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

// Switches to the page that fits the sign-in state and resizes the dialog, as the two pages have
// different fixed sizes. Call it again after a change to the sign-in state or to m_sessionExpired.
void AIPromptSheet::showGate()
{
    const bool prompt = m_appState.auth().isSignedIn() && !m_sessionExpired;
    if (prompt) {
        m_pages->setCurrentWidget(m_prompt);
        setFixedSize(promptSize);
        return;
    }
    // Created once and then reused, so later switches find the same login view. Its callback
    // rejects the dialog, which closes the whole sheet and not just the login page.
    if (!m_login) {
        m_login = new LoginView(m_appState.auth(), [this] { reject(); });
        m_pages->addWidget(m_login);
    }
    m_pages->setCurrentWidget(m_login);
    setFixedSize(m_login->sizeHint());
}

void AIPromptSheet::refreshUsage()
{
    const std::optional<AIUsage>& usage = m_appState.aiSettings().lastUsage();
    // With 3 remaining of a limit of 10 the line ends in "3/10". Without figures the label is
    // hidden, and whatever text it had stays unseen.
    if (usage)
        m_usage->setText(tr("AI generations left today: %1/%2").arg(usage->remaining).arg(usage->limit));
    m_usage->setVisible(usage.has_value());
}

void AIPromptSheet::refreshSendButton()
{
    m_send->setEnabled(canGenerate() && !m_isProcessing);
}

void AIPromptSheet::fitEditorHeight()
{
    // The 16 stands for the 8 pixel margins above and below the editor in its box. A text 17.5
    // high gives 18 + 16 = 34, raised to 56; one of 70 gives 86; one of 130 gives 146, cut to 120,
    // and the editor scrolls from there.
    const int contentHeight = int(std::ceil(m_editor->document()->size().height())) + 16;
    m_editorBox->setFixedHeight(std::clamp(contentHeight, editorMinHeight, editorMaxHeight));
}

// Watches the prompt editor. Returning true swallows an event, while returning false lets the
// editor handle it as usual.
bool AIPromptSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Repaints the outline for the new focus state. There is no return here, so the event goes on
    // to the base class below and still reaches the editor.
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_editorBox->update();
    if (watched != m_editor || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & Qt::ShiftModifier) {
        // The editor's own Shift+Return would insert a line separator, which
        // is not a line break in the text that is sent.
        m_editor->textCursor().insertText(QStringLiteral("\n"));
        return true;
    }
    // The repeats of a held key are left to the editor.
    if (key->isAutoRepeat())
        return false;
    // The key is swallowed even when generate() declines, so Return on a blank prompt or during a
    // run adds no line break.
    generate();
    return true;
}

void AIPromptSheet::paintEvent(QPaintEvent*)
{
    // The rounded panel belongs to the prompt page; while the login page shows, this method draws
    // nothing.
    if (m_pages->currentWidget() != m_prompt)
        return;
    QPainter painter(this);
    paintRoundedBox(painter, QRectF(rect()), 22, Color::themePanel().current());
}

// Stacks the header, the centre texts and the input area. The stretches above and below the centre
// share the free height, so the texts move up as the editor grows. The helpers called here also
// fill the member pointers that the rest of the class uses.
QWidget* AIPromptSheet::promptLayout()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    column->addWidget(new Hairline(0, page));
    column->addStretch();
    column->addWidget(centreColumn());
    column->addStretch();
    column->addWidget(bottomColumn());
    return page;
}

QWidget* AIPromptSheet::header()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(8);
    auto* wand = new QLabel(row);
    // Rendered for the current screen scale and theme colour at the time the page is built; the
    // label then keeps that pixmap.
    wand->setPixmap(Icons::pixmap(QStringLiteral("wand.and.stars"), Color::themeAccentDark().current(), QSize(15, 15),
                                  devicePixelRatioF()));
    layout->addWidget(wand);
    layout->addWidget(new PlainLabel(tr("Text to diagram"), 16, QFont::DemiBold, Color::themeTextPrimary(), row));
    layout->addWidget(new CapsuleLabel(tr("AI Beta"), 10, Color::themeAccent(), 7, 2, row));
    layout->addStretch();
    auto* close = new IconButton(QStringLiteral("xmark"), 12, 28, row);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setBackdrop(Color::themeCard());
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &IconButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    return row;
}

QWidget* AIPromptSheet::centreColumn()
{
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(48, 0, 48, 0);
    layout->setSpacing(10);
    // Returns the label it has added, so the usage and error lines can be stored in members from
    // the same expression.
    const auto centred = [layout](PlainLabel* label) {
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
        return label;
    };
    centred(new PlainLabel(tr("Let's design your diagram"), 24, QFont::Bold, Color::themeTextPrimary(), centre));
    centred(new PlainLabel(tr("Describe the diagram you want to create, and we'll generate it for you."), 14,
                           QFont::Normal, Color::themeTextSecondary(), centre));
    centred(new PlainLabel(tr("Try flowcharts, org charts, sequences, system designs, mind maps, and more."), 14,
                           QFont::Normal, Color::themeTextSecondary(), centre));
    m_usage = centred(new PlainLabel(QString(), 12, QFont::Normal, Color::themeTextMuted(), centre));
    m_usage->setObjectName(QStringLiteral("usageLine"));
    m_usage->setContentsMargins(0, 4, 0, 0);
    m_error = centred(new PlainLabel(QString(), 13, QFont::Normal, Color::themeDanger(), centre));
    m_error->setObjectName(QStringLiteral("errorLine"));
    m_error->setContentsMargins(0, 4, 0, 0);
    // Stays hidden until setErrorMessage receives a text that is not empty.
    m_error->hide();
    return centre;
}

QWidget* AIPromptSheet::bottomColumn()
{
    auto* bottom = new QWidget;
    auto* layout = new QVBoxLayout(bottom);
    layout->setContentsMargins(24, 8, 24, 24);
    layout->setSpacing(10);

    auto* options = new QHBoxLayout;
    m_replace = new QCheckBox(tr("Replace canvas"), bottom);
    m_replace->setFont(uiFont(12));
    setTextColor(*m_replace, Color::themeTextSecondary().current());
    // The starting caption has to match the unchecked box, since toggled is emitted on a change
    // and not for the initial state.
    m_replaceCaption = new PlainLabel(tr("Adds below your existing drawing"), 11, QFont::Normal,
                                      Color::themeTextMuted(), bottom);
    m_replaceCaption->setObjectName(QStringLiteral("replaceCaption"));
    connect(m_replace, &QCheckBox::toggled, this, [this](bool on) {
        m_replaceCaption->setText(on ? tr("Clears the canvas before drawing") : tr("Adds below your existing drawing"));
    });
    options->addWidget(m_replace);
    options->addWidget(m_replaceCaption);
    options->addStretch();
    layout->addLayout(options);

    auto* input = new QHBoxLayout;
    input->setSpacing(12);
    // Created without a parent because EditorBox wants the editor as its focus source before the
    // box itself exists; the editor is moved into the box a few lines further on.
    m_editor = new QTextEdit;
    m_editorBox = new EditorBox(m_editor, bottom);
    auto* boxLayout = new QVBoxLayout(m_editorBox);
    boxLayout->setContentsMargins(12, 8, 12, 8);
    m_editor->setParent(m_editorBox);
    m_editor->setAcceptRichText(false);
    m_editor->setFrameShape(QFrame::NoFrame);
    // Both the viewport and the editor leave their background unpainted, so that the card drawn by
    // EditorBox shows through.
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setAutoFillBackground(false);
    // Without a document margin the document's height is that of the text alone, as the sum in
    // fitEditorHeight expects.
    m_editor->document()->setDocumentMargin(0);
    m_editor->setFont(uiFont(14));
    setTextColor(*m_editor, Color::themeTextPrimary().current());
    QPalette editorPalette = m_editor->palette();
    editorPalette.setColor(QPalette::PlaceholderText, Color::themeTextMuted().current());
    m_editor->setPalette(editorPalette);
    m_editor->setPlaceholderText(tr("Start typing your diagram idea here\u2026 (Shift + Enter for new line)"));
    m_editor->installEventFilter(this);
    boxLayout->addWidget(m_editor);
    // The slot uses m_send, which is created further down, so nothing may change the editor's text
    // between this connection and that point. Text set through setPromptText comes this way too.
    connect(m_editor, &QTextEdit::textChanged, this, [this] {
        refreshSendButton();
        fitEditorHeight();
    });
    // Aligned to the bottom together with the send button, so a growing box extends upwards and
    // the button stays where it is.
    input->addWidget(m_editorBox, 1, Qt::AlignBottom);

    m_send = new SendButton(bottom);
    m_send->setObjectName(QStringLiteral("sendButton"));
    connect(m_send, &SendButton::clicked, this, &AIPromptSheet::generate);
    auto* sendHolder = new QVBoxLayout;
    sendHolder->setContentsMargins(0, 0, 0, 8);
    sendHolder->addWidget(m_send);
    input->addLayout(sendHolder);
    input->setAlignment(sendHolder, Qt::AlignBottom);
    layout->addLayout(input);

    // An empty editor has sent no textChanged yet, so the starting height and the disabled send
    // button are set by hand, once the editor, its box and the button exist.
    fitEditorHeight();
    refreshSendButton();
    return bottom;
}

} // namespace korvel
