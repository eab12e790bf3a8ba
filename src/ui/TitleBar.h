#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;

namespace korvel {

class AppState;
class FileDialogs;
class IconButton;
class NameButton;
class Scene;
class ShareButton;
class StatusDot;

// The row at the top of the canvas: the drawing's name (renamed in place)
// with its save state in the middle, and at the right the news bell, the
// export menu, the Share button and the more menu. The file items act on
// the window's drawing through its panels; the flows that replace or store
// the whole drawing belong to the window and are asked for by signal.
//
// Only the two groups take the pointer: the space between them belongs to
// the canvas underneath. No item has a keyboard shortcut; the menu bar owns
// them.
class TitleBar : public QWidget {
    Q_OBJECT
public:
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
    bool isSharing() const { return m_isSharing; }
    void setIsSharing(bool sharing);
    bool showShareSheet() const { return m_showShareSheet; }
    void setShowShareSheet(bool show);
    bool showShareLogin() const { return m_showShareLogin; }
    void setShowShareLogin(bool show);

    NameButton* nameButton() const { return m_nameButton; }
    QLineEdit* nameField() const { return m_nameField; }
    StatusDot* statusDot() const { return m_statusDot; }
    QLabel* statusLabel() const { return m_statusLabel; }
    IconButton* bell() const { return m_bell; }
    ShareButton* shareButton() const { return m_shareButton; }
    QMenu* exportMenu() const { return m_exportMenu; }
    QMenu* moreMenu() const { return m_moreMenu; }

signals:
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildNameGroup();
    QWidget* buildActionGroup();
    void buildMenus();
    void setRenaming(bool renaming);
    void refreshName();
    void refreshStatus();
    void applyStatusColour();
    void popUp(QMenu* menu, QWidget* under);
    // Lets the pointer through everywhere but over the two groups.
    void updateMask();

    AppState& m_appState;
    Scene& m_scene;
    FileDialogs& m_dialogs;
    bool m_isRenaming = false;
    bool m_showWhatsNew = false;
    bool m_isSharing = false;
    bool m_showShareSheet = false;
    bool m_showShareLogin = false;

    NameButton* m_nameButton = nullptr;
    QLineEdit* m_nameField = nullptr;
    StatusDot* m_statusDot = nullptr;
    QLabel* m_statusLabel = nullptr;
    IconButton* m_bell = nullptr;
    IconButton* m_export = nullptr;
    ShareButton* m_shareButton = nullptr;
    IconButton* m_more = nullptr;
    QMenu* m_exportMenu = nullptr;
    QMenu* m_moreMenu = nullptr;
    QWidget* m_nameGroup = nullptr;
    QWidget* m_actionGroup = nullptr;
};

} // namespace korvel
