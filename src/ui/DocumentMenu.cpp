#include "ui/DocumentMenu.h"

#include "editor/DocumentStore.h"

#include <QMenu>

namespace korvel {

QMenu* DocumentMenu::create(const DocumentMeta& doc, Place place, DocumentStore& store, const Actions& actions,
                            QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The store belongs to the application and outlives every window's menus.
    DocumentStore* library = &store;
    const QString id = doc.id;
    if (place == Place::trash) {
        QObject::connect(menu->addAction(QObject::tr("Restore")), &QAction::triggered, menu,
                         [library, id] { library->restore(id); });
        QObject::connect(menu->addAction(QObject::tr("Delete Permanently")), &QAction::triggered, menu,
                         [library, id, deleted = actions.deletedForever] {
                             library->deleteForever(id);
                             if (deleted)
                                 deleted(id);
                         });
        return menu;
    }
    QObject::connect(menu->addAction(QObject::tr("Open")), &QAction::triggered, menu,
                     [doc, open = actions.open] { if (open) open(doc); });
    const QString favorite = doc.isFavorite ? QObject::tr("Remove from Favorites") : QObject::tr("Add to Favorites");
    QObject::connect(menu->addAction(favorite), &QAction::triggered, menu,
                     [library, id] { library->toggleFavorite(id); });
    menu->addSeparator();
    QObject::connect(menu->addAction(QObject::tr("Move to Trash")), &QAction::triggered, menu,
                     [library, id] { library->trash(id); });
    return menu;
}

} // namespace korvel
