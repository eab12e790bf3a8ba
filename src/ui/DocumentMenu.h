#pragma once

#include "editor/DocumentMeta.h"

#include <functional>

class QMenu;
class QWidget;

namespace korvel {

class DocumentStore;

// The context menu of a library drawing, shared by the sidebar's rows and
// the library's cards. Outside the trash: "Open", the favourite toggle and
// "Move to Trash"; in the trash: "Restore" and "Delete Permanently".
class DocumentMenu {
public:
    enum class Place { library, trash };
    struct Actions {
        std::function<void(const DocumentMeta&)> open;
        // Runs after the entry was deleted for good.
        std::function<void(const QString& id)> deletedForever;
    };

    DocumentMenu() = delete;

    // A new menu owned by `parent`, deleted when it closes after a popup.
    static QMenu* create(const DocumentMeta& doc, Place place, DocumentStore& store, const Actions& actions,
                         QWidget* parent);
};

} // namespace korvel
