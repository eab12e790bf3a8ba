#pragma once

#include "document/TextEquality.h"

#include <QString>

namespace korvel {

// One entry of the library index.
struct DocumentMeta {
    // A UUID in upper-case hyphenated form; also the document file's name.
    QString id;
    QString name;
    // Seconds since 1970.
    double createdAt = 0;
    double modifiedAt = 0;
    bool isFavorite = false;
    bool isTrashed = false;
    // The card colour, one of the library palette's.
    QString colorHex;

    friend bool operator==(const DocumentMeta& a, const DocumentMeta& b)
    {
        return canonicallyEqual(a.id, b.id) && canonicallyEqual(a.name, b.name) && a.createdAt == b.createdAt
            && a.modifiedAt == b.modifiedAt && a.isFavorite == b.isFavorite && a.isTrashed == b.isTrashed
            && canonicallyEqual(a.colorHex, b.colorHex);
    }
};

} // namespace korvel
