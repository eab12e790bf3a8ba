#pragma once

#include "editor/DocumentMeta.h"

#include <QList>
#include <QScrollArea>

class QAbstractButton;
class QLabel;
class QMenu;

namespace korvel {

class Clock;
class DocumentCard;
class DocumentStore;

// The main area of a window on a library view ("All Drawings", "Recents",
// "Favorites" or "Trash"): that view's drawings as cards in a scrolling grid
// of as many columns of at least 180 as fit, or an empty state. It follows
// the library live. Favourite, trash, restore and delete act on the library
// directly; opening and creating drawings are the window's, asked through
// signals.
class LibraryGrid : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int minimumColumnWidth = 180;
    static constexpr int spacing = 16;
    static constexpr int padding = 24;
    static constexpr int emptyStateHeight = 400;

    LibraryGrid(DocumentStore& documents, const Clock& clock, QWidget* parent = nullptr);

    // Columns of a grid `width` wide, padding included; at least one.
    static int columnCount(int width);
    // The drawings a view shows, in the library's order.
    static QList<DocumentMeta> drawingsFor(const QString& nav, const DocumentStore& documents);

    const QString& selectedNav() const { return m_nav; }
    // Shows the view `nav`, with every card made anew.
    void setSelectedNav(const QString& nav);

    const QList<DocumentCard*>& cards() const { return m_cards; }
    bool showsEmptyState() const;
    const QString& emptyStateIcon() const { return m_emptyIconName; }
    QLabel& emptyStateTitle() const { return *m_emptyTitle; }
    QAbstractButton& createButton() const { return *m_create; }
    // The context menu of a card.
    QMenu* menuFor(const DocumentCard& card);

signals:
    void openRequested(const korvel::DocumentMeta& doc);
    void newDrawingRequested();
    // After a drawing was deleted for good from the trash.
    void deletedForever(const QString& id);

private:
    QWidget* makeEmptyState();
    void rebuild();
    void relayout();

    DocumentStore& m_documents;
    const Clock& m_clock;
    QString m_nav = QStringLiteral("All Drawings");
    QWidget* m_grid;
    QWidget* m_emptyState = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QAbstractButton* m_create = nullptr;
    QString m_emptyIconName;
    QList<DocumentCard*> m_cards;
};

} // namespace korvel
