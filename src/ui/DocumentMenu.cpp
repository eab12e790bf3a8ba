/*
 * Builds the context menu of one drawing and connects its entries to the library or to the
 * caller's callbacks. Changes to the library are wrapped in reported, which shows a message on
 * failure, while "Open" goes straight to its callback. The handlers hold copies of the document,
 * its id and the callbacks, so nothing but the store and the parent has to outlive the call to
 * create.
 */
#include "ui/DocumentMenu.h"

#include "editor/DocumentStore.h"
#include "editor/FileResult.h"
#include "ui/FileFailureMessage.h"

#include <QMenu>
#include <QPointer>

namespace korvel {

namespace {

// Runs a change of the library and tells the user when its index could not
// be written (the change is kept and written with the next one).
std::function<void()> reported(QWidget* parent, std::function<FileResult()> change)
{
    // The guarded pointer becomes null if the parent is destroyed, even while the change runs, and
    // then no message is shown.
    return [window = QPointer<QWidget>(parent), change = std::move(change)] {
        const FileResult result = change();
        if (!result.ok() && window)
            FileFailureMessage::show(window, {FileFailure::Action::save, QStringLiteral("index.json"), result.reason()});
    };
}

} // namespace

QMenu* DocumentMenu::create(const DocumentMeta& doc, Place place, DocumentStore& store, const Actions& actions,
                            QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The parent still deletes a menu that is never popped up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The store belongs to the application and outlives every window's menus.
    DocumentStore* library = &store;
    const QString id = doc.id;
    if (place == Place::trash) {
        QObject::connect(menu->addAction(QObject::tr("Restore")), &QAction::triggered, menu,
                         reported(parent, [library, id] { return library->restore(id); }));
        QObject::connect(menu->addAction(QObject::tr("Delete Permanently")), &QAction::triggered, menu,
                         reported(parent, [library, id, deleted = actions.deletedForever] {
                             // The callback runs whatever the result: a failed index write does
                             // not take the deletion back, so the caller must still learn that the
                             // entry is gone.
                             const FileResult result = library->deleteForever(id);
                             if (deleted)
                                 deleted(id);
                             return result;
                         }));
        return menu;
    }
    QObject::connect(menu->addAction(QObject::tr("Open")), &QAction::triggered, menu,
                     [doc, open = actions.open] { if (open) open(doc); });
    // The label reflects `doc` as passed in, while the action flips what the store holds, so the
    // two agree only if `doc` is current.
    const QString favorite = doc.isFavorite ? QObject::tr("Remove from Favorites") : QObject::tr("Add to Favorites");
    QObject::connect(menu->addAction(favorite), &QAction::triggered, menu,
                     reported(parent, [library, id] { return library->toggleFavorite(id); }));
    menu->addSeparator();
    QObject::connect(menu->addAction(QObject::tr("Move to Trash")), &QAction::triggered, menu,
                     reported(parent, [library, id] { return library->trash(id); }));
    return menu;
}

} // namespace korvel
