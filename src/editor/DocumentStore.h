#pragma once

#include "editor/DocumentMeta.h"
#include "editor/FileResult.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace korvel {

class AppState;
class Clock;
class Scene;

// The local library of drawings: a folder holding one ".korvel" document per
// drawing, named by its id, and "index.json", the list of entries with their
// names, times, flags and card colours.
//
// Every change first reads the index again, holding the library's lock file
// from that read to the write, so that windows and processes that each hold
// a store never undo one another's changes. A change whose index write
// failed is kept and made again over the index read at the next change, so
// it is never lost. An index that could not be read whole is copied aside
// before it is first written over. All writes go through a temporary file:
// a failed write leaves the old file as it was.
class DocumentStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<DocumentMeta> documents READ documents NOTIFY documentsChanged)
public:
    // A library in `baseDir`, which is created when missing.
    DocumentStore(const QString& baseDir, const Clock& clock, QObject* parent = nullptr);
    // The user's library, in standardBaseDir().
    explicit DocumentStore(QObject* parent = nullptr);

    // "Korvel/Documents" in the user's application data folder.
    static QString standardBaseDir();
    // The card colours, given out in turn to new entries.
    static const QStringList& palette();

    // The index in file order.
    const QList<DocumentMeta>& documents() const { return m_documents; }

    // The document file of the entry `id`.
    QUrl drawingURL(const QString& id) const;

    // Entries not in the trash, last modified first (equal times keep index
    // order).
    QList<DocumentMeta> allDrawings() const;
    // The first ten of allDrawings().
    QList<DocumentMeta> recents() const;
    // The favourites among allDrawings(), in that order.
    QList<DocumentMeta> favorites() const;
    // Entries in the trash, last modified first.
    QList<DocumentMeta> trashed() const;

    // Writes the drawing into the entry `existingId`, or into a new entry
    // when there is no such entry, and returns the entry's id. Nothing when
    // the document cannot be produced. When its file cannot be written the
    // index stays as it was and the result is `existingId` if that entry
    // exists, nothing otherwise. `result`, when given, says whether every
    // write was made, and why not.
    std::optional<QString> save(const Scene& scene, const AppState& appState,
                                const std::optional<QString>& existingId, FileResult* result = nullptr);

    // Each changes the first entry with `id` and always notifies; an unknown
    // id changes and writes nothing. The result says whether the index could
    // be written; a change it could not take is kept all the same.
    FileResult toggleFavorite(const QString& id);
    FileResult trash(const QString& id);
    FileResult restore(const QString& id);
    // Removes the entry's file and every entry with `id`, in or out of the
    // trash, and writes the index.
    FileResult deleteForever(const QString& id);

signals:
    void documentsChanged();

private:
    // One change of the index, made so that making it again changes nothing
    // more: it may be replayed over a freshly read index.
    using IndexChange = std::function<void(QList<DocumentMeta>&)>;

    QString baseDir() const;
    QString indexPath() const;
    QString drawingPath(const QString& id) const;
    // The entries of the index file: none for a missing file, nothing when
    // it cannot be read at all. Notes whether the file holds more than that.
    std::optional<QList<DocumentMeta>> readIndex();
    // Sets `documents` to the index file (kept as they are when it cannot be
    // read), with the changes that no index write has taken yet made again.
    void refresh();
    // Notifies, and is true, when `documents` differ from the current ones.
    bool setDocuments(const QList<DocumentMeta>& documents);
    qsizetype indexOfEntry(const QString& id) const;
    // Sets the flag `flag` of the entry `id` to what `value` gives for its
    // current one, notifies and writes the index.
    FileResult editFlag(const QString& id, bool DocumentMeta::*flag, bool (*value)(bool));
    // Makes `change` in `documents` and keeps it until an index write takes
    // it; true when that changed anything.
    bool apply(const IndexChange& change);
    FileResult writeIndex();
    bool keepDamagedIndexAside() const;

    QString m_baseDir;
    const Clock& m_clock;
    QList<DocumentMeta> m_documents;
    QList<IndexChange> m_unwritten;
    // Set when the last read of the index skipped entries or could not read
    // it: the file on disk then holds more than `documents` shows.
    bool m_indexDamaged = false;
};

} // namespace korvel
