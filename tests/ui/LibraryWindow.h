#pragma once

#include "QtPrinters.h"
#include "TempLibrary.h"
#include "TempSettings.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/DocumentStore.h"
#include "editor/JSONExporter.h"
#include "ui/ContentView.h"

#include <QFile>
#include <QMenu>
#include <QUrl>
#include <gtest/gtest.h>

namespace korvel::test {

// The texts of a menu's items, "-" for a divider.
inline QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

inline QAction* actionNamed(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A window over a library in a temporary folder, both dated by one clock.
class LibraryWindow : public ::testing::Test {
protected:
    // Adds `count` drawings to the library, named "Drawing 1" (oldest) to
    // "Drawing <count>", a second apart.
    void fillLibrary(int count)
    {
        Scene scene;
        scene.setElements({KorvelElement::newEllipse(QPointF(), QSizeF(30, 30))});
        AppState state(settings.preferences());
        for (int i = 1; i <= count; ++i) {
            library.clock.advance(1);
            state.setCustomDocumentName(QStringLiteral("Drawing %1").arg(i));
            library.store.save(scene, state, std::nullopt);
        }
    }

    // Puts one rectangle, at a place of its own, on the window's canvas.
    QList<KorvelElement> draw(double x = 0)
    {
        window.scene().setElements({KorvelElement::newRectangle(QPointF(x, 0), QSizeF(40, 30))});
        return window.scene().elements();
    }

    // The elements of the library drawing `id`, or nothing when its file
    // does not read as a document.
    std::optional<QList<KorvelElement>> storedElements(const QString& id) const
    {
        QFile file(library.store.drawingURL(id).toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const auto document = JSONExporter::importFile(file.readAll());
        if (!document)
            return std::nullopt;
        return document->elements;
    }

    // Whether some library drawing holds exactly `elements`.
    bool libraryHolds(const QList<KorvelElement>& elements) const
    {
        for (const DocumentMeta& doc : library.store.documents())
            if (storedElements(doc.id) == elements)
                return true;
        return false;
    }

    TempSettings settings;
    TempLibrary library;
    ContentView window{settings.preferences(), library.store, library.clock};
};

} // namespace korvel::test
