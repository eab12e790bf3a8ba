#pragma once

#include "canvas/CanvasView.h"
#include "ui/CachedPicture.h"
#include "ui/Color.h"
#include "ui/TitleBarLayout.h"
#include "ui/TitleBarLook.h"

#include <QFont>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <utility>

class QLineEdit;
class QMenu;

namespace korvel {

class AppState;
class FileDialogs;
class Scene;

// The row at the top of the canvas: the drawing's name (renamed in place)
// with its save state in the middle, and at the right the news bell, the
// export menu, the Share button and the more menu. The file items act on
// the window's drawing through its panels; the flows that replace or store
// the whole drawing belong to the window and are asked for by signal.
//
// Only the two groups take the pointer: the space between them belongs to
// the canvas underneath. No item has a keyboard shortcut; the menu bar owns
// them.
//
// The bar lies over the canvas with nothing behind its items, so they are
// laid again at every canvas frame. It is one widget whose items are one
// kept picture, which the canvas lays in the window in the pass that paints
// what lies under them (items()); each child widget would cost the window
// its own pass of regions, paint event and painter set-up per frame. Its
// only child is the rename field, shown in the name's place while renaming.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    // The items a click acts on. A press and a release with the left button
    // on the same item click it.
    enum class Item { Name, Bell, Export, Share, More };

    TitleBar(AppState& appState, Scene& scene, FileDialogs& dialogs, QWidget* parent = nullptr);

    // Rename: the field starts with the current name and takes the keyboard.
    void beginRename();
    // A trimmed name that is not empty becomes the drawing's name; then
    // renaming ends.
    void commitRename();
    bool isRenaming() const { return m_isRenaming; }
    QString renameText() const;

    // Shares the drawing. Signed out, it opens the sign-in sheet instead and
    // clears the last sign-in error; while a share is under way it does
    // nothing.
    void startShare();

    bool showWhatsNew() const { return m_showWhatsNew; }
    void setShowWhatsNew(bool show);
    // The bell's dot.
    void setHasUnseenNews(bool unseen);
    bool hasUnseenNews() const { return m_hasUnseenNews; }
    bool isSharing() const { return m_isSharing; }
    void setIsSharing(bool sharing);
    // The Share item takes no press while a share is under way.
    bool isShareEnabled() const { return !m_isSharing; }
    bool showShareSheet() const { return m_showShareSheet; }
    void setShowShareSheet(bool show);
    bool showShareLogin() const { return m_showShareLogin; }
    void setShowShareLogin(bool show);

    // The item's rectangle in the bar; popovers hang from it. The name's is
    // where the rename field stands while renaming.
    QRect itemRect(Item item) const;
    // The item a press at `at` would press: none between the items, on the
    // name while renaming, or on Share while sharing.
    std::optional<Item> itemAt(QPoint at) const;
    // Where every item lies now.
    const TitleBarLayout& layout() const { return m_layout; }
    QString shownName() const { return m_shownName; }
    QString statusText() const { return m_statusText; }
    Color statusColour() const { return m_statusColour; }
    QLineEdit* nameField() const { return m_nameField; }
    QMenu* exportMenu() const { return m_exportMenu; }
    QMenu* moreMenu() const { return m_moreMenu; }

    QSize sizeHint() const override;

    // The items as a picture laid over the canvas, in the parent's
    // coordinates; they look as the bar paints them now.
    CanvasView::Shadow items();
    // Whether the canvas beneath lays the items: the bar then leaves the
    // window's pixels to it, and paints itself only elsewhere (a grab).
    void setLaidBeneath(bool laid) { m_laidBeneath = laid; }

signals:
    // The items look otherwise, lie elsewhere, or came or went.
    void itemsChanged();
    void isRenamingChanged();
    void showWhatsNewChanged();
    // The news popover was opened: the news it shows count as seen.
    void whatsNewOpened();
    void isSharingChanged();
    void showShareSheetChanged();
    void showShareLoginChanged();
    // Window flows the title bar's items ask for.
    void newDrawingRequested();
    void saveToLibraryRequested();
    void openRequested();
    // A signed-in share with none under way: the window sends the drawing.
    void shareRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Repaints `area` of the items, which changed.
    void refresh(const QRect& area);
    // The items as they look now.
    const QImage& picture();
    void buildMenus();
    void setRenaming(bool renaming);
    void refreshName();
    void refreshStatus();
    void refreshFonts();
    void click(Item item);
    void popUp(QMenu* menu, Item under);
    // Whether `item` shows pressed: pressed and the pointer still over it.
    bool isDown(Item item) const;
    TitleBarLook look() const;
    TitleBarLayout::Sizes sizes() const;
    // The space a box layout would put between the two groups.
    int groupSpacing() const;
    // Places the items and the rename field for the bar's size and what
    // they show, masks the bar to the two groups and repaints it.
    void relayout();

    AppState& m_appState;
    Scene& m_scene;
    FileDialogs& m_dialogs;
    bool m_isRenaming = false;
    bool m_showWhatsNew = false;
    bool m_hasUnseenNews = false;
    bool m_isSharing = false;
    bool m_showShareSheet = false;
    bool m_showShareLogin = false;
    QString m_shownName;
    QString m_statusText;
    Color m_statusColour;

    // The pressed item, and whether the pointer is still over it.
    std::optional<Item> m_pressed;
    bool m_pressedOver = false;

    int m_spinnerAngle = 0;
    QTimer m_spin;

    QFont m_nameFont;
    QFont m_statusFont;
    QFont m_shareFont;
    TitleBarLayout m_layout;
    CachedPicture<std::pair<TitleBarLook, TitleBarLayout>, QImage> m_picture;
    bool m_laidBeneath = false;

    QLineEdit* m_nameField = nullptr;
    QMenu* m_exportMenu = nullptr;
    QMenu* m_moreMenu = nullptr;
};

} // namespace korvel
