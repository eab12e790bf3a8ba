#include "editor/DocumentStore.h"

#include "document/ElementIdentity.h"
#include "editor/AppState.h"
#include "editor/AtomicFile.h"
#include "editor/JSONExporter.h"
#include "editor/LibraryIndex.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

namespace korvel {

namespace {

const QString kIndexFileName = QStringLiteral("index.json");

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
    reload();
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

void DocumentStore::reload()
{
    QFile file(indexPath());
    if (!file.exists()) {
        m_indexDamaged = false;
        setDocuments({});
        return;
    }
    std::optional<LibraryIndex::Contents> contents;
    if (file.open(QIODevice::ReadOnly))
        contents = LibraryIndex::read(file.readAll());
    if (!contents) {
        m_indexDamaged = true;
        return;
    }
    m_indexDamaged = contents->skippedEntries;
    setDocuments(contents->entries);
}

void DocumentStore::setDocuments(const QList<DocumentMeta>& documents)
{
    if (m_documents == documents)
        return;
    m_documents = documents;
    emit documentsChanged();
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

void DocumentStore::writeIndex()
{
    // Entries this store could not read are still in the old file: it is
    // only written over once a copy of it is safe.
    if (m_indexDamaged && QFile::exists(indexPath())) {
        if (!keepDamagedIndexAside())
            return;
    }
    if (AtomicFile::write(indexPath(), LibraryIndex::write(m_documents)))
        m_indexDamaged = false;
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
                                           const std::optional<QString>& existingId)
{
    const std::optional<QByteArray> data = JSONExporter::exportDocument(scene, appState);
    if (!data)
        return std::nullopt;
    reload();
    const double now = m_clock.now();
    QList<DocumentMeta> documents = m_documents;
    const qsizetype existing = existingId ? indexOfEntry(*existingId) : -1;
    QString id;
    if (existing >= 0) {
        documents[existing].name = appState.documentName();
        documents[existing].modifiedAt = now;
        id = *existingId;
    } else {
        id = newElementId();
        const QString color = palette().at(documents.size() % palette().size());
        documents.append(DocumentMeta{id, appState.documentName(), now, now, false, false, color});
    }
    if (!AtomicFile::write(drawingPath(id), *data))
        return existingId;
    setDocuments(documents);
    writeIndex();
    return id;
}

template <typename Edit>
void DocumentStore::editEntry(const QString& id, Edit&& edit)
{
    reload();
    const qsizetype i = indexOfEntry(id);
    if (i < 0)
        return;
    edit(m_documents[i]);
    emit documentsChanged();
    writeIndex();
}

void DocumentStore::toggleFavorite(const QString& id)
{
    editEntry(id, [](DocumentMeta& entry) { entry.isFavorite = !entry.isFavorite; });
}

void DocumentStore::trash(const QString& id)
{
    editEntry(id, [](DocumentMeta& entry) { entry.isTrashed = true; });
}

void DocumentStore::restore(const QString& id)
{
    editEntry(id, [](DocumentMeta& entry) { entry.isTrashed = false; });
}

void DocumentStore::deleteForever(const QString& id)
{
    reload();
    if (indexOfEntry(id) >= 0)
        QFile::remove(drawingPath(id));
    QList<DocumentMeta> documents = m_documents;
    documents.removeIf([&](const DocumentMeta& entry) { return entry.id == id; });
    setDocuments(documents);
    writeIndex();
}

} // namespace korvel
