#pragma once

#include "document/BinaryFileData.h"
#include "document/KorvelElement.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <optional>

namespace korvel {

class Clock;

// The embedded images of one drawing, keyed by file id, with a cache of the
// decoded images so that each is decoded once.
//
// Records that pruning, replacing or clearing take out of `files` are kept in
// a private pool: the undo history can bring back elements that name them,
// and their bytes must come back with them. The pool is never written into a
// document; `files` alone is.
class ImageStore : public QObject {
    Q_OBJECT
public:
    explicit ImageStore(const Clock& clock, QObject* parent = nullptr);
    explicit ImageStore(QObject* parent = nullptr);

    const FileMap& files() const { return m_files; }
    // Notifies only when the map differs.
    void setFiles(const FileMap& files);

    // Stores the bytes under a new id when they decode as an image of an
    // admitted format (ImageDecoder).
    std::optional<QString> addImage(const QByteArray& data, const QString& mimeType);
    // The decoded image of a stored file; nothing when it is missing or does
    // not decode as its declared type allows (ImageDecoder).
    std::optional<QImage> image(const std::optional<QString>& fileId);
    static QString mimeType(const QString& fileExtension);

    void replaceAll(const FileMap& files);
    // Drops every file that none of `elements` references.
    void retain(const QList<KorvelElement>& elements);
    void clear();

    // Puts back, from the pool of evicted records, those of `fileIds` that
    // `files` lacks; notifies once when anything came back.
    void restoreEvicted(const QSet<QString>& fileIds);
    // Adds the records of `files` whose ids the store lacks; notifies once
    // when anything was added.
    void addMissing(const FileMap& files);

    // The bytes of a data URL's payload (the text after its first comma), or
    // nothing when it is not strict base64.
    static std::optional<QByteArray> decodeDataURL(const QString& dataURL);
    static QString makeDataURL(const QByteArray& data, const QString& mimeType);

signals:
    void filesChanged();
    void imageCacheChanged();

private:
    void evict(const QString& key, const BinaryFileData& file);

    const Clock& m_clock;
    FileMap m_files;
    FileMap m_evicted;
    QHash<QString, QImage> m_imageCache;
};

} // namespace korvel
