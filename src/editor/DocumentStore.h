#pragma once

#include "editor/DocumentMeta.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace korvel {

class AppState;
class Clock;
class Scene;

// The local library of drawings: a folder holding one ".korvel" document per
// drawing, named by its id, and "index.json", the list of entries with their
// names, times, flags and card colours.
//
// Every change first reads the index again, so that windows that each hold a
// store never undo one another's changes. An index that could not be read
// whole is copied aside before it is first written over. All writes go
// through a temporary file: a failed write leaves the old file as it was.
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
    // index stays as it was and the result is `existingId` as given.
    std::optional<QString> save(const Scene& scene, const AppState& appState,
                                const std::optional<QString>& existingId);

    // Each changes the first entry with `id` and always notifies; an unknown
    // id changes and writes nothing.
    void toggleFavorite(const QString& id);
    void trash(const QString& id);
    void restore(const QString& id);
    // Removes the entry's file and every entry with `id`, in or out of the
    // trash, and writes the index.
    void deleteForever(const QString& id);

signals:
    void documentsChanged();

private:
    QString baseDir() const;
    QString indexPath() const;
    QString drawingPath(const QString& id) const;
    // Reads the index into `documents`. A missing index is an empty library;
    // an index that is not readable at all leaves `documents` as it was.
    void reload();
    void setDocuments(const QList<DocumentMeta>& documents);
    qsizetype indexOfEntry(const QString& id) const;
    // Changes the entry `id`, notifies and writes the index.
    template <typename Edit>
    void editEntry(const QString& id, Edit&& edit);
    void writeIndex();
    bool keepDamagedIndexAside() const;

    QString m_baseDir;
    const Clock& m_clock;
    QList<DocumentMeta> m_documents;
    // Set when the last read of the index skipped entries or could not read
    // it: the file on disk then holds more than `documents` shows.
    bool m_indexDamaged = false;
};

} // namespace korvel
