#include "editor/DocumentStore.h"

#include "document/ElementIdentity.h"
#include "editor/AppState.h"
#include "editor/AtomicFile.h"
#include "editor/JSONExporter.h"
#include "editor/LibraryIndex.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>

namespace korvel {

namespace {

const QString kIndexFileName = QStringLiteral("index.json");
const QString kLockFileName = QStringLiteral("index.json.lock");
// Another process holds the lock only for one read and write of the index;
// waiting longer than this means it is stuck, not busy.
constexpr int kLockWaitMs = 10000;

// The library's lock file, held from reading the index to writing it, so
// that two processes never interleave their changes. A lock left by a
// process that died is taken over.
class IndexLock {
public:
    explicit IndexLock(const QString& libraryDir)
        : m_file(QDir(libraryDir).filePath(kLockFileName))
    {
        m_locked = m_file.tryLock(kLockWaitMs);
    }

    bool locked() const { return m_locked; }
    FileResult failure() const
    {
        return FileResult::failure(m_file.error() == QLockFile::LockFailedError
                                       ? QStringLiteral("The library is in use by another program")
                                       : QStringLiteral("The library's lock file cannot be created"));
    }

private:
    QLockFile m_file;
    bool m_locked = false;
};

QList<DocumentMeta> newestFirst(const QList<DocumentMeta>& documents, bool trashed)
{
    QList<DocumentMeta> result;
    for (const DocumentMeta& entry : documents)
        if (entry.isTrashed == trashed)
            result.append(entry);
    std::stable_sort(result.begin(), result.end(),
                     [](const DocumentMeta& a, const DocumentMeta& b) { return a.modifiedAt > b.modifiedAt; });
    return result;
}

} // namespace

DocumentStore::DocumentStore(const QString& baseDir, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_baseDir(baseDir)
    , m_clock(clock)
{
    refresh();
}

DocumentStore::DocumentStore(QObject* parent)
    : DocumentStore(standardBaseDir(), Clock::system(), parent)
{
}

QString DocumentStore::standardBaseDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Korvel/Documents");
}

const QStringList& DocumentStore::palette()
{
    static const QStringList colors{QStringLiteral("#f59e0b"), QStringLiteral("#8b5cf6"), QStringLiteral("#22c55e"),
                                    QStringLiteral("#ef4444"), QStringLiteral("#3b82f6"), QStringLiteral("#ec4899")};
    return colors;
}

QString DocumentStore::baseDir() const
{
    // A failure shows up as the failed read or write that follows.
    QDir().mkpath(m_baseDir);
    return m_baseDir;
}

QString DocumentStore::indexPath() const
{
    return QDir(baseDir()).filePath(kIndexFileName);
}

QString DocumentStore::drawingPath(const QString& id) const
{
    return QDir(baseDir()).filePath(id + QStringLiteral(".korvel"));
}

QUrl DocumentStore::drawingURL(const QString& id) const
{
    return QUrl::fromLocalFile(drawingPath(id));
}

std::optional<QList<DocumentMeta>> DocumentStore::readIndex()
{
    QFile file(indexPath());
    if (!file.exists()) {
        m_indexDamaged = false;
        return QList<DocumentMeta>();
    }
    std::optional<LibraryIndex::Contents> contents;
    if (file.open(QIODevice::ReadOnly))
        contents = LibraryIndex::read(file.readAll());
    if (!contents) {
        m_indexDamaged = true;
        return std::nullopt;
    }
    m_indexDamaged = contents->skippedEntries;
    return contents->entries;
}

void DocumentStore::refresh()
{
    // Changes are made so that making them twice is harmless, so those
    // already in `documents` may be made again over it.
    QList<DocumentMeta> documents = readIndex().value_or(m_documents);
    for (const IndexChange& change : std::as_const(m_unwritten))
        change(documents);
    setDocuments(documents);
}

bool DocumentStore::apply(const IndexChange& change)
{
    m_unwritten.append(change);
    QList<DocumentMeta> documents = m_documents;
    change(documents);
    return setDocuments(documents);
}

bool DocumentStore::setDocuments(const QList<DocumentMeta>& documents)
{
    if (m_documents == documents)
        return false;
    m_documents = documents;
    emit documentsChanged();
    return true;
}

qsizetype DocumentStore::indexOfEntry(const QString& id) const
{
    for (qsizetype i = 0; i < m_documents.size(); ++i)
        if (m_documents[i].id == id)
            return i;
    return -1;
}

bool DocumentStore::keepDamagedIndexAside() const
{
    const QDir dir(baseDir());
    QString aside = dir.filePath(QStringLiteral("index.damaged.json"));
    for (int n = 2; QFile::exists(aside); ++n)
        aside = dir.filePath(QStringLiteral("index.damaged-%1.json").arg(n));
    return QFile::copy(indexPath(), aside);
}

FileResult DocumentStore::writeIndex()
{
    // Entries this store could not read are still in the old file: it is
    // only written over once a copy of it is safe.
    if (m_indexDamaged && QFile::exists(indexPath())) {
        if (!keepDamagedIndexAside())
            return FileResult::failure(QStringLiteral("The damaged library index could not be kept aside"));
    }
    const FileResult result = AtomicFile::write(indexPath(), LibraryIndex::write(m_documents));
    if (result.ok()) {
        m_indexDamaged = false;
        m_unwritten.clear();
    }
    return result;
}

QList<DocumentMeta> DocumentStore::allDrawings() const
{
    return newestFirst(m_documents, false);
}

QList<DocumentMeta> DocumentStore::recents() const
{
    return allDrawings().mid(0, 10);
}

QList<DocumentMeta> DocumentStore::favorites() const
{
    QList<DocumentMeta> result;
    for (const DocumentMeta& entry : allDrawings())
        if (entry.isFavorite)
            result.append(entry);
    return result;
}

QList<DocumentMeta> DocumentStore::trashed() const
{
    return newestFirst(m_documents, true);
}

std::optional<QString> DocumentStore::save(const Scene& scene, const AppState& appState,
                                           const std::optional<QString>& existingId, FileResult* result)
{
    const auto report = [result](const FileResult& outcome) {
        if (result)
            *result = outcome;
    };
    const std::optional<QByteArray> data = JSONExporter::exportDocument(scene, appState);
    if (!data) {
        report(FileResult::unwritableDrawing());
        return std::nullopt;
    }
    const IndexLock lock(baseDir());
    if (!lock.locked()) {
        report(lock.failure());
        return existingId && indexOfEntry(*existingId) >= 0 ? existingId : std::nullopt;
    }
    refresh();
    const double now = m_clock.now();
    const qsizetype existing = existingId ? indexOfEntry(*existingId) : -1;
    DocumentMeta entry;
    if (existing >= 0) {
        entry = m_documents[existing];
        entry.name = appState.documentName();
        entry.modifiedAt = now;
    } else {
        const QString color = palette().at(m_documents.size() % palette().size());
        entry = DocumentMeta{newElementId(), appState.documentName(), now, now, false, false, color};
    }
    if (const FileResult written = AtomicFile::write(drawingPath(entry.id), *data); !written.ok()) {
        report(written);
        return existing >= 0 ? existingId : std::nullopt;
    }
    // Made again over a re-read index, the entry is updated if it is there
    // and added back if not: its document file exists either way.
    apply([entry](QList<DocumentMeta>& entries) {
        for (DocumentMeta& e : entries) {
            if (e.id == entry.id) {
                e.name = entry.name;
                e.modifiedAt = entry.modifiedAt;
                return;
            }
        }
        entries.append(entry);
    });
    report(writeIndex());
    return entry.id;
}

FileResult DocumentStore::editFlag(const QString& id, bool DocumentMeta::*flag, bool (*value)(bool))
{
    const IndexLock lock(baseDir());
    if (!lock.locked())
        return lock.failure();
    refresh();
    const qsizetype i = indexOfEntry(id);
    if (i < 0)
        return FileResult::success();
    // The flag's new value is fixed now, so that making the change again
    // over a re-read index sets the same value.
    const bool newValue = value(m_documents[i].*flag);
    const bool changed = apply([id, flag, newValue](QList<DocumentMeta>& entries) {
        for (DocumentMeta& e : entries) {
            if (e.id == id) {
                e.*flag = newValue;
                return;
            }
        }
    });
    // Flag changes notify even when the flag already had its value.
    if (!changed)
        emit documentsChanged();
    return writeIndex();
}

FileResult DocumentStore::toggleFavorite(const QString& id)
{
    return editFlag(id, &DocumentMeta::isFavorite, [](bool favorite) { return !favorite; });
}

FileResult DocumentStore::trash(const QString& id)
{
    return editFlag(id, &DocumentMeta::isTrashed, [](bool) { return true; });
}

FileResult DocumentStore::restore(const QString& id)
{
    return editFlag(id, &DocumentMeta::isTrashed, [](bool) { return false; });
}

FileResult DocumentStore::deleteForever(const QString& id)
{
    const IndexLock lock(baseDir());
    if (!lock.locked())
        return lock.failure();
    refresh();
    if (indexOfEntry(id) >= 0)
        QFile::remove(drawingPath(id));
    apply([id](QList<DocumentMeta>& entries) {
        entries.removeIf([&](const DocumentMeta& entry) { return entry.id == id; });
    });
    return writeIndex();
}

} // namespace korvel
