#pragma once

#include "document/BinaryFileData.h"
#include "document/KorvelElement.h"

#include <QList>
#include <QString>
#include <optional>

namespace korvel {

// View settings stored with a document.
struct ExportedAppState {
    QString viewBackgroundColor = QStringLiteral("#ffffff");
    std::optional<qint64> gridSize;
    friend bool operator==(const ExportedAppState&, const ExportedAppState&) = default;
};

// The root of a ".korvel" document.
struct KorvelFile {
    QString type = QStringLiteral("korvel");
    qint64 version = 2;
    QString source = QStringLiteral("Korvel");
    QList<KorvelElement> elements;
    ExportedAppState appState;
    std::optional<FileMap> files;
};

} // namespace korvel
