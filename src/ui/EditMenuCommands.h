#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace korvel {

class AppState;

// The Edit menu: undo and redo, the element pasteboard, duplicate, delete and
// select all, acting on the active window's drawing. The items' enabled
// states follow that window's editor state as it changes and as the active
// window changes.
class EditMenuCommands : public QObject {
    Q_OBJECT
public:
    explicit EditMenuCommands(QObject* parent = nullptr);

    // Adds the items, in menu order, to `menu`.
    void addTo(QMenu& menu) const;

    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* cutAction() const { return m_cut; }
    QAction* copyAction() const { return m_copy; }
    QAction* pasteAction() const { return m_paste; }
    QAction* duplicateAction() const { return m_duplicate; }
    QAction* deleteAction() const { return m_delete; }
    QAction* selectAllAction() const { return m_selectAll; }

    void undo();
    void redo();
    void cut();
    void copySelectedElements();
    void pasteElements();
    void duplicateSelectedElements();
    void deleteElements();
    void selectAll();

    // Re-reads the active window and its editor state.
    void refresh();

private:
    void deleteSelectedElements();
    void updateEnabled();

    QAction* m_undo;
    QAction* m_redo;
    QAction* m_cut;
    QAction* m_copy;
    QAction* m_paste;
    QAction* m_duplicate;
    QAction* m_delete;
    QAction* m_selectAll;
    QPointer<AppState> m_watched;
    QList<QMetaObject::Connection> m_watching;
};

} // namespace korvel
