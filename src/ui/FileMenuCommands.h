#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;

namespace korvel {

class ContentView;
class FileDialogs;

// The File menu: a new drawing, a new window, opening a document, and saving
// or exporting the active window's drawing to a file of the user's choice.
// Unlike the title bar's file commands these neither read nor set the
// window's current file, nor touch the history. New Drawing and Open save
// the drawing they replace to the library first, as the window's own flows
// do.
class FileMenuCommands : public QObject {
    Q_OBJECT
public:
    // Which panels a window's commands use; by default the window's own.
    using DialogsForWindow = std::function<FileDialogs&(ContentView&)>;

    explicit FileMenuCommands(QObject* parent = nullptr);
    explicit FileMenuCommands(DialogsForWindow dialogsFor, QObject* parent = nullptr);

    void addTo(QMenu& menu) const;

    QAction* newDrawingAction() const { return m_newDrawing; }
    QAction* newWindowAction() const { return m_newWindow; }
    QAction* openAction() const { return m_open; }
    QAction* saveAction() const { return m_save; }

    void newDrawing();
    void openFile();
    void saveFile();
    void exportPNG();
    void exportSVG();
    void exportKorvel();

signals:
    // "New Window": the application opens one.
    void newWindowRequested();

private:
    DialogsForWindow m_dialogsFor;
    QAction* m_newDrawing;
    QAction* m_newWindow;
    QAction* m_open;
    QAction* m_save;
    QAction* m_exportPNG;
    QAction* m_exportSVG;
    QAction* m_exportKorvel;
};

} // namespace korvel
