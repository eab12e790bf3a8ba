#pragma once

#include "editor/DocumentMeta.h"
#include "platform/Preferences.h"

#include <QList>
#include <QDialog>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QMenu;
class QVBoxLayout;

namespace korvel {

class AppState;
class DocumentStore;
class NewDrawingButton;
class SidebarRow;

// The fixed left column of a window: the product header, "New Drawing", the
// five navigation rows, the most recently modified drawings and the
// "Settings" row. It shows the library live and changes it only through the
// favourite and trash items of a drawing's menu; everything else it asks of
// its window through signals.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 250;
    // Rows shown before and after "More".
    static constexpr int fewRecents = 4;
    static constexpr int moreRecents = 10;

    // `appState` is the window's editor state, whose backend settings and
    // account the settings sheet works on; `preferences` are the ones the
    // sheet writes.
    Sidebar(DocumentStore& documents, AppState& appState, Preferences preferences, QWidget* parent = nullptr);

    // The navigation titles, in order.
    static const QStringList& navTitles();
    // The icon of a navigation title.
    static QString navIcon(const QString& title);

    const QString& selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const QString& title);

    bool showMoreProjects() const { return m_showMoreProjects; }
    // Shows up to ten recent drawings from now on; there is no way back.
    void showMore();
    bool showSettings() const { return m_settings && m_settings->isVisible(); }
    // The settings sheet: window-modal, closed by the user.
    void openSettings();
    QDialog* settingsDialog() const { return m_settings; }

    NewDrawingButton& newDrawingButton() const { return *m_newDrawing; }
    QAbstractButton& plusButton() const { return *m_plus; }
    QAbstractButton& moreButton() const { return *m_more; }
    const QList<SidebarRow*>& navRows() const { return m_navRows; }
    const QList<SidebarRow*>& recentRows() const { return m_recentRows; }
    QLabel& emptyRecents() const { return *m_emptyRecents; }
    SidebarRow& settingsRow() const { return *m_settingsRow; }
    // The context menu of a recent drawing.
    QMenu* menuFor(const DocumentMeta& doc);

signals:
    // A click on a navigation row, the selected one included.
    void navClicked(const QString& title);
    void newDrawingRequested();
    void openDocumentRequested(const korvel::DocumentMeta& doc);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeRecentHeader();
    void rebuildRecents();

    DocumentStore& m_documents;
    AppState& m_appState;
    Preferences m_preferences;
    QString m_selectedItem;
    bool m_showMoreProjects = false;
    QPointer<QDialog> m_settings;
    NewDrawingButton* m_newDrawing;
    QAbstractButton* m_plus = nullptr;
    QAbstractButton* m_more = nullptr;
    QList<SidebarRow*> m_navRows;
    QVBoxLayout* m_recentList = nullptr;
    QList<SidebarRow*> m_recentRows;
    QLabel* m_emptyRecents = nullptr;
    QWidget* m_divider = nullptr;
    SidebarRow* m_settingsRow = nullptr;
};

} // namespace korvel
