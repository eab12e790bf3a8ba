/*
 * Draws the title row as one picture and does its own hit testing. State changes end in relayout
 * when sizes may change, or in refresh when only an item's look does; both schedule a repaint and
 * emit itemsChanged, so a canvas that lays the items can fetch them again. look() gathers
 * everything visible as plain values, sizes() measures that, and TitleBarLayout turns the sizes
 * into the rectangles that painting, clicks, menus and the mask share. Mouse events pass through
 * m_pressed to click(), which opens a menu, starts renaming or emits a signal.
 */
#include "ui/TitleBar.h"

#include "account/AuthManager.h"
#include "canvas/PaintedPixels.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "ui/KeptTextFont.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <array>

namespace korvel {

namespace {

constexpr int kGlyph = 14;
// Used both to fix the field's width and to reserve its place in sizes(); the two must agree.
constexpr int kFieldWidth = 180;

QFont sized(QFont font, int pixels, QFont::Weight weight)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return keptTextFont(font);
}

} // namespace

TitleBar::TitleBar(AppState& appState, Scene& scene, FileDialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_scene(scene)
    , m_dialogs(dialogs)
    , m_statusColour(Color::themeSuccess())
    , m_nameField(new QLineEdit(this))
{
    // Without a cursor of its own the bar would show its parent's.
    setCursor(Qt::ArrowCursor);
    // Comes before the first relayout, which measures the texts in these fonts.
    refreshFonts();

    m_nameField->setPlaceholderText(tr("Drawing name"));
    m_nameField->setFrame(false);
    m_nameField->setFixedWidth(kFieldWidth);
    m_nameField->hide();
    m_nameField->installEventFilter(this);
    connect(m_nameField, &QLineEdit::returnPressed, this, &TitleBar::commitRename);
    buildMenus();

    // Twelve steps of 30 degrees at 80 ms make a turn in 960 ms. The timer runs only between
    // setIsSharing(true) and setIsSharing(false).
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_spinnerAngle = (m_spinnerAngle + 30) % 360;
        refresh(m_layout.share);
    });

    // The file URL is in both loops because a change of file can alter the name as well as the
    // save status.
    for (auto signal : {&AppState::customDocumentNameChanged, &AppState::currentFileURLChanged})
        connect(&m_appState, signal, this, &TitleBar::refreshName);
    for (auto signal : {&AppState::hasUnsavedChangesChanged, &AppState::currentFileURLChanged})
        connect(&m_appState, signal, this, &TitleBar::refreshStatus);
    // The signals report later changes only, so the first values are fetched here; this also makes
    // the first layout and mask.
    refreshName();
    refreshStatus();
}

void TitleBar::buildMenus()
{
    // The export menu's labels end in three full stops, the more menu's in
    // the ellipsis character.
    m_exportMenu = new QMenu(this);
    m_exportMenu->addAction(tr("Export as PNG..."), this, [this] { m_appState.exportPNG(m_scene, m_dialogs); });
    m_exportMenu->addAction(tr("Export as SVG..."), this, [this] { m_appState.exportSVG(m_scene, m_dialogs); });
    // The same call as "Save As…" in the more menu: the JSON export is the drawing's own file
    // format.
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

void TitleBar::popUp(QMenu* menu, Item under)
{
    const QRect item = itemRect(under);
    // QRect::bottom() is the last row inside the item, so one more is the first row below it: top
    // 8 and height 28 give bottom 35 and a menu at 36. popup() returns at once, without waiting
    // for a choice.
    menu->popup(mapToGlobal(QPoint(item.left(), item.bottom() + 1)));
}

// The field is filled before it appears and focused after, since a hidden field cannot take the
// keyboard at once. Called while already renaming, it puts the current name back over what was
// typed.
void TitleBar::beginRename()
{
    m_nameField->setText(m_appState.documentName());
    setRenaming(true);
    m_nameField->setFocus(Qt::OtherFocusReason);
}

// A name of spaces only trims to nothing and leaves the old one, but renaming still ends.
// m_shownName is not touched here; refreshName updates it from the app state.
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
    // Set before relayout, because sizes() and look() read it to choose between the field and the
    // painted name. The field is placed before it is shown, so it does not appear at its old
    // position.
    m_isRenaming = renaming;
    // The name takes no press while renaming, so one under way is dropped.
    if (m_pressed == Item::Name)
        m_pressed.reset();
    relayout();
    m_nameField->setVisible(renaming);
    emit isRenamingChanged();
}

void TitleBar::startShare()
{
    AuthManager& auth = m_appState.auth();
    if (!auth.isSignedIn()) {
        // An error left from an earlier attempt would otherwise be there when the sheet opens.
        auth.setAuthError(std::nullopt);
        setShowShareLogin(true);
        return;
    }
    if (m_isSharing)
        return;
    // Only asks for the share. The state changes when setIsSharing(true) is called, and from then
    // on startShare returns above.
    emit shareRequested();
}

void TitleBar::setShowWhatsNew(bool show)
{
    if (show == m_showWhatsNew)
        return;
    m_showWhatsNew = show;
    emit showWhatsNewChanged();
    // Follows the change signal and is sent on opening only, never on closing.
    if (show)
        emit whatsNewOpened();
}

void TitleBar::setHasUnseenNews(bool unseen)
{
    if (unseen == m_hasUnseenNews)
        return;
    m_hasUnseenNews = unseen;
    // The dot does not enter sizes(), so repainting the bell is enough.
    refresh(m_layout.bell);
}

void TitleBar::setIsSharing(bool sharing)
{
    if (sharing == m_isSharing)
        return;
    m_isSharing = sharing;
    // Disabled, the item lets go of a press under way.
    if (sharing && m_pressed == Item::Share)
        m_pressed.reset();
    m_spinnerAngle = 0;
    if (sharing)
        m_spin.start();
    else
        m_spin.stop();
    // The sharing state is part of the Share look that sizes() measures, so the items may have to
    // move.
    relayout();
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
    m_shownName = m_appState.documentName();
    relayout();
}

void TitleBar::refreshStatus()
{
    m_statusColour = m_appState.hasUnsavedChanges() ? Color::themeWarning() : Color::themeSuccess();
    m_statusText = m_appState.saveStatusText();
    relayout();
}

void TitleBar::refreshFonts()
{
    // Derived from the widget's own font, so changeEvent runs this again when that font or the
    // style changes.
    m_nameFont = sized(font(), 13, QFont::Medium);
    m_statusFont = sized(font(), 11, QFont::Normal);
    m_shareFont = sized(font(), 12, QFont::DemiBold);
    m_nameField->setFont(m_nameFont);
}

QRect TitleBar::itemRect(Item item) const
{
    switch (item) {
    case Item::Name: return m_layout.name;
    case Item::Bell: return m_layout.bell;
    case Item::Export: return m_layout.exportIcon;
    case Item::Share: return m_layout.share;
    case Item::More: return m_layout.more;
    }
    return {};
}

std::optional<TitleBar::Item> TitleBar::itemAt(QPoint at) const
{
    for (const Item item : {Item::Name, Item::Bell, Item::Export, Item::Share, Item::More})
        if (itemRect(item).contains(at)) {
            // A disabled item ends the search with no result, so presses, hover and the tooltip
            // all treat it as empty space.
            if ((item == Item::Name && m_isRenaming) || (item == Item::Share && !isShareEnabled()))
                return std::nullopt;
            return item;
        }
    return std::nullopt;
}

bool TitleBar::isDown(Item item) const
{
    return m_pressed == item && m_pressedOver;
}

void TitleBar::click(Item item)
{
    switch (item) {
    case Item::Name: beginRename(); break;
    case Item::Bell: setShowWhatsNew(!m_showWhatsNew); break;
    case Item::Export: popUp(m_exportMenu, Item::Export); break;
    case Item::Share: startShare(); break;
    case Item::More: popUp(m_moreMenu, Item::More); break;
    }
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    const std::optional<Item> item = itemAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !item) {
        // An ignored mouse event goes on to the parent widget.
        event->ignore();
        return;
    }
    m_pressed = item;
    m_pressedOver = true;
    refresh(itemRect(*item));
}

void TitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    // Qt sends moves to the pressed widget while the button is held, even outside its mask, so
    // dragging off the item lifts it and dragging back presses it again. An empty itemAt result
    // never equals the pressed item.
    const bool over = itemAt(event->position().toPoint()) == m_pressed;
    if (over != m_pressedOver) {
        m_pressedOver = over;
        refresh(itemRect(*m_pressed));
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    // The press is cleared before click() runs, as the click may open a menu or start renaming and
    // the item must look released by then. The release position is tested afresh, so letting go
    // elsewhere cancels.
    const Item pressed = *m_pressed;
    m_pressed.reset();
    refresh(itemRect(pressed));
    if (itemAt(event->position().toPoint()) == pressed)
        click(pressed);
}

bool TitleBar::event(QEvent* event)
{
    // Whoever lays the items beneath the bar learns that they come or go.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        emit itemsChanged();
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // While renaming, itemAt does not return the name, so no tip appears over the field.
        if (itemAt(help->pos()) == Item::Name) {
            QToolTip::showText(help->globalPos(), tr("Rename drawing"), this, m_layout.name);
            return true;
        }
    }
    return QWidget::event(event);
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameField && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Ends renaming and applies nothing; the typed text stays in the field.
        setRenaming(false);
        // Returning true keeps the Escape press from reaching the field.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        refreshFonts();
        relayout();
    }
    // A new appearance arrives as a new application palette; the look
    // resolves its colours when the picture is made.
    if (event->type() == QEvent::PaletteChange)
        refresh(rect());
}

void TitleBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

TitleBarLayout::Sizes TitleBar::sizes() const
{
    const TitleBarLook look = this->look();
    // look() leaves the name empty while renaming, so it may be dereferenced only in the other
    // case. The field's fixed width stands in for the text's.
    const QSize name = m_isRenaming ? QSize(kFieldWidth, m_nameField->sizeHint().height()) : look.name->size();
    return {name, look.status.size(), look.share.size()};
}

int TitleBar::groupSpacing() const
{
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
    // A style answers with a negative value when its spacing depends on the kinds of controls;
    // layoutSpacing then gives the figure.
    if (spacing >= 0)
        return spacing;
    return style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType, Qt::Horizontal, nullptr, this);
}

QSize TitleBar::sizeHint() const
{
    return TitleBarLayout::preferredSize(sizes(), groupSpacing());
}

void TitleBar::relayout()
{
    // Comes first, since the field's geometry, the mask and the repaint all read the new layout.
    // The field is moved even while hidden.
    m_layout = TitleBarLayout::place(sizes(), size(), groupSpacing());
    m_nameField->setGeometry(m_layout.name);
    setMask(QRegion(m_layout.nameGroup) + QRegion(m_layout.actionGroup));
    refresh(rect());
}

// Colours are resolved here, so the result is a snapshot for the current appearance. The name
// stays empty while renaming, which leaves its place in the picture to the field.
TitleBarLook TitleBar::look() const
{
    const auto icon = [this](const char* name, Item item, bool badge) {
        return IconButton::plainLook(QString::fromLatin1(name), kGlyph, Color::themeTextSecondary(), true, isDown(item),
                                     badge);
    };
    TitleBarLook look{std::nullopt,
                      m_statusColour.current(),
                      {m_statusText, m_statusFont, Color::themeTextSecondary().current()},
                      icon("bell", Item::Bell, m_hasUnseenNews),
                      icon("square.and.arrow.up", Item::Export, false),
                      {tr("Share"), m_shareFont, Color::themeAccent().current(), m_isSharing,
                       m_isSharing ? m_spinnerAngle : 0, isDown(Item::Share)},
                      icon("ellipsis", Item::More, false)};
    if (!m_isRenaming)
        look.name = TitleBarLook::Name{m_shownName, m_nameFont, Color::themeTextPrimary().current(),
                                       Color::themeTextMuted().current(), isDown(Item::Name)};
    return look;
}

void TitleBar::refresh(const QRect& area)
{
    // update() only schedules a paint, while the signal goes out at once.
    update(area);
    emit itemsChanged();
}

const QImage& TitleBar::picture()
{
    // One snapshot serves as the cache's key and as what the lambda paints, so the kept picture
    // matches the values it is filed under.
    const std::pair now{look(), m_layout};
    return m_picture.picture(now, size(), devicePixelRatioF(),
                             [&](QPainter& painter) { now.first.paint(painter, now.second); });
}

CanvasView::Shadow TitleBar::items()
{
    // The mask is in the bar's coordinates and is moved by pos(): for a bar at y 12, a mask row at
    // 4 becomes 16 in the parent.
    return {pos(), picture(), mask().translated(pos()), true};
}

void TitleBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // In the window the canvas has laid the items over its own pixels,
    // which Qt paints before the bar's wherever the bar is painted.
    if (m_laidBeneath && PaintedPixels::paintsWindow(painter, *this))
        return;
    const QImage& picture = this->picture();
    const qreal ratio = devicePixelRatioF();
    // Straight into the pixels when they can be reached, as the painter's
    // blend within the mask's rectangles costs a few times more.
    if (std::optional<PaintedPixels> direct = PaintedPixels::of(painter, event->region(), ratio);
        direct && PaintedPixels::laysOver(picture)) {
        for (const QRect& device : direct->area())
            direct->layOver(picture, device, device.topLeft());
        return;
    }
    // Reached when the pixels cannot be accessed directly or laysOver() declines the picture. The
    // picture covers the whole bar, so it is drawn at the origin.
    painter.drawImage(QPointF(0, 0), picture);
}

} // namespace korvel
