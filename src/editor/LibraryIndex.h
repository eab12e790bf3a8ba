#pragma once

#include "editor/DocumentMeta.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace korvel {

// The library's "index.json": a JSON array of entries, all keys required.
class LibraryIndex {
public:
    LibraryIndex() = delete;

    struct Contents {
        // The entries that read well, in file order.
        QList<DocumentMeta> entries;
        // Whether any entry was left out for a missing or mistyped key or an
        // id that is not a UUID.
        bool skippedEntries = false;
    };

    // Reads entry by entry, so that one bad entry costs only itself. Nothing
    // when the bytes are not a JSON array at all.
    static std::optional<Contents> read(const QByteArray& bytes);
    static QByteArray write(const QList<DocumentMeta>& entries);

    // Ids become file names: only the hyphenated form of a UUID, in either
    // letter case, is accepted.
    static bool isValidId(const QString& id);
};

} // namespace korvel
