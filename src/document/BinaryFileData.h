#pragma once

#include "document/TextEquality.h"

#include <QMap>
#include <QString>

namespace korvel {

// One embedded image: its id, MIME type, base64 data URL and creation time in
// milliseconds since 1970.
struct BinaryFileData {
    QString id;
    QString mimeType;
    QString dataURL;
    double created = 0;

    friend bool operator==(const BinaryFileData& a, const BinaryFileData& b)
    {
        return canonicallyEqual(a.id, b.id) && canonicallyEqual(a.mimeType, b.mimeType)
            && a.dataURL == b.dataURL && a.created == b.created;
    }
};

using FileMap = QMap<QString, BinaryFileData>;

} // namespace korvel
