#include "ui/TitleBar.h"

#include "account/AuthManager.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "ui/IconButton.h"
#include "ui/KeptLabel.h"
#include "ui/NameButton.h"
#include "ui/ShareButton.h"
#include "ui/StatusDot.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace korvel {

namespace {

IconButton* actionButton(const QString& icon, QWidget* parent)
{
    return new IconButton(icon, 14, 24, parent);
}

} // namespace

TitleBar::TitleBar(AppState& appState, Scene& scene, FileDialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_scene(scene)
    , m_dialogs(dialogs)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 16, 0);
    row->addStretch();
    row->addWidget(buildNameGroup());
    row->addStretch();
    row->addWidget(buildActionGroup());
    buildMenus();

    for (auto signal : {&AppState::customDocumentNameChanged, &AppState::currentFileURLChanged})
        connect(&m_appState, signal, this, &TitleBar::refreshName);
    for (auto signal : {&AppState::hasUnsavedChangesChanged, &AppState::currentFileURLChanged})
        connect(&m_appState, signal, this, &TitleBar::refreshStatus);
    refreshName();
    refreshStatus();
}

QWidget* TitleBar::buildNameGroup()
{
    m_nameGroup = new QWidget(this);
    m_nameButton = new NameButton(m_nameGroup);
    m_nameField = new QLineEdit(m_nameGroup);
    m_statusDot = new StatusDot(7, m_nameGroup);
    m_statusLabel = new KeptLabel(m_nameGroup);

    m_nameField->setPlaceholderText(tr("Drawing name"));
    m_nameField->setFrame(false);
    m_nameField->setFixedWidth(180);
    m_nameField->setFont(m_nameButton->font());
    m_nameField->hide();
    m_nameField->installEventFilter(this);

    QFont status = m_statusLabel->font();
    status.setPixelSize(11);
    m_statusLabel->setFont(status);
    applyStatusColour();

    auto* row = new QHBoxLayout(m_nameGroup);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_nameButton);
    row->addWidget(m_nameField);
    row->addWidget(m_statusDot);
    row->addWidget(m_statusLabel);

    connect(m_nameButton, &NameButton::clicked, this, &TitleBar::beginRename);
    connect(m_nameField, &QLineEdit::returnPressed, this, &TitleBar::commitRename);
    m_nameGroup->installEventFilter(this);
    return m_nameGroup;
}

QWidget* TitleBar::buildActionGroup()
{
    m_actionGroup = new QWidget(this);
    m_bell = actionButton(QStringLiteral("bell"), m_actionGroup);
    m_export = actionButton(QStringLiteral("square.and.arrow.up"), m_actionGroup);
    m_shareButton = new ShareButton(m_actionGroup);
    m_more = actionButton(QStringLiteral("ellipsis"), m_actionGroup);

    auto* row = new QHBoxLayout(m_actionGroup);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (QWidget* item : {static_cast<QWidget*>(m_bell), static_cast<QWidget*>(m_export),
                          static_cast<QWidget*>(m_shareButton), static_cast<QWidget*>(m_more)})
        row->addWidget(item);

    connect(m_bell, &IconButton::clicked, this, [this] { setShowWhatsNew(!m_showWhatsNew); });
    connect(m_shareButton, &ShareButton::clicked, this, &TitleBar::startShare);
    connect(m_export, &IconButton::clicked, this, [this] { popUp(m_exportMenu, m_export); });
    connect(m_more, &IconButton::clicked, this, [this] { popUp(m_moreMenu, m_more); });
    m_actionGroup->installEventFilter(this);
    return m_actionGroup;
}

void TitleBar::buildMenus()
{
    // The export menu's labels end in three full stops, the more menu's in
    // the ellipsis character.
    m_exportMenu = new QMenu(this);
    m_exportMenu->addAction(tr("Export as PNG..."), this, [this] { m_appState.exportPNG(m_scene, m_dialogs); });
    m_exportMenu->addAction(tr("Export as SVG..."), this, [this] { m_appState.exportSVG(m_scene, m_dialogs); });
    m_exportMenu->addAction(tr("Export as .korvel (JSON)..."), this,
                            [this] { m_appState.saveFileAs(m_scene, m_dialogs); });

    m_moreMenu = new QMenu(this);
    m_moreMenu->addAction(tr("Rename…"), this, &TitleBar::beginRename);
    m_moreMenu->addAction(tr("New Drawing"), this, &TitleBar::newDrawingRequested);
    m_moreMenu->addSeparator();
    m_moreMenu->addAction(tr("Save to Library"), this, &TitleBar::saveToLibraryRequested);
    m_moreMenu->addAction(tr("Open…"), this, &TitleBar::openRequested);
    m_moreMenu->addAction(tr("Save"), this, [this] { m_appState.saveFile(m_scene, m_dialogs); });
    m_moreMenu->addAction(tr("Save As…"), this, [this] { m_appState.saveFileAs(m_scene, m_dialogs); });
    m_moreMenu->addSeparator();
    m_moreMenu->addAction(tr("Export as PNG…"), this, [this] { m_appState.exportPNG(m_scene, m_dialogs); });
    m_moreMenu->addAction(tr("Export as SVG…"), this, [this] { m_appState.exportSVG(m_scene, m_dialogs); });
}

void TitleBar::popUp(QMenu* menu, QWidget* under)
{
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

void TitleBar::beginRename()
{
    m_nameField->setText(m_appState.documentName());
    setRenaming(true);
    m_nameField->setFocus(Qt::OtherFocusReason);
}

void TitleBar::commitRename()
{
    const QString name = m_nameField->text().trimmed();
    if (!name.isEmpty())
        m_appState.setCustomDocumentName(name);
    setRenaming(false);
}

QString TitleBar::renameText() const
{
    return m_nameField->text();
}

void TitleBar::setRenaming(bool renaming)
{
    if (renaming == m_isRenaming)
        return;
    m_isRenaming = renaming;
    m_nameButton->setVisible(!renaming);
    m_nameField->setVisible(renaming);
    emit isRenamingChanged();
}

void TitleBar::startShare()
{
    AuthManager& auth = m_appState.auth();
    if (!auth.isSignedIn()) {
        auth.setAuthError(std::nullopt);
        setShowShareLogin(true);
        return;
    }
    if (m_isSharing)
        return;
    emit shareRequested();
}

void TitleBar::setShowWhatsNew(bool show)
{
    if (show == m_showWhatsNew)
        return;
    m_showWhatsNew = show;
    emit showWhatsNewChanged();
    if (show)
        emit whatsNewOpened();
}

void TitleBar::setHasUnseenNews(bool unseen)
{
    m_bell->setBadge(unseen);
}

void TitleBar::setIsSharing(bool sharing)
{
    if (sharing == m_isSharing)
        return;
    m_isSharing = sharing;
    m_shareButton->setBusy(sharing);
    emit isSharingChanged();
}

void TitleBar::setShowShareSheet(bool show)
{
    if (show == m_showShareSheet)
        return;
    m_showShareSheet = show;
    emit showShareSheetChanged();
}

void TitleBar::setShowShareLogin(bool show)
{
    if (show == m_showShareLogin)
        return;
    m_showShareLogin = show;
    emit showShareLoginChanged();
}

void TitleBar::refreshName()
{
    m_nameButton->setText(m_appState.documentName());
    m_nameButton->updateGeometry();
}

void TitleBar::refreshStatus()
{
    m_statusDot->setColour(m_appState.hasUnsavedChanges() ? Color::themeWarning() : Color::themeSuccess());
    m_statusLabel->setText(m_appState.saveStatusText());
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameField && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Ends renaming and applies nothing; the typed text stays in the field.
        setRenaming(false);
        return true;
    }
    if ((watched == m_nameGroup || watched == m_actionGroup)
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        updateMask();
    return QWidget::eventFilter(watched, event);
}

void TitleBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void TitleBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new appearance arrives as a new application palette.
    if (event->type() == QEvent::PaletteChange)
        applyStatusColour();
}

void TitleBar::applyStatusColour()
{
    QPalette secondary = m_statusLabel->palette();
    secondary.setColor(QPalette::WindowText, Color::themeTextSecondary().current());
    m_statusLabel->setPalette(secondary);
}

void TitleBar::updateMask()
{
    setMask(QRegion(m_nameGroup->geometry()) + QRegion(m_actionGroup->geometry()));
}

} // namespace korvel
