#pragma once

#include "document/BinaryFileData.h"
#include "document/KorvelElement.h"
#include "document/KorvelFile.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace korvel {

class AppState;
class Scene;

// The one writer and reader of ".korvel" documents used by saving, opening,
// the library and sharing.
class JSONExporter {
public:
    // What a document holds for the openers: its elements, its stored view
    // settings and its embedded files (empty when it has none).
    struct ImportedDocument {
        QList<KorvelElement> elements;
        ExportedAppState appState;
        FileMap files;
    };

    // The scene's elements (soft-deleted ones included), a grid size of 20
    // when the grid is on and the image store's files when it holds any.
    // Nothing when a number in the drawing is not finite.
    static std::optional<QByteArray> exportDocument(const Scene& scene, const AppState& appState);
    // Nothing when the bytes are not a readable document.
    static std::optional<ImportedDocument> importFile(const QByteArray& bytes);
};

} // namespace korvel
