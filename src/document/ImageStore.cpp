/*
 * Keeps a drawing's image files as data URLs and decodes them on demand into a cache. Bytes enter
 * through addImage, which tests that they decode, or as whole records through setFiles, replaceAll
 * and addMissing. Records removed by replaceAll, retain and clear move to a pool, from which
 * restoreEvicted can bring them back. The file map and the image cache have separate change
 * signals.
 */
#include "document/ImageStore.h"

#include "document/ElementIdentity.h"
#include "document/ImageDecoder.h"
#include "platform/Clock.h"

#include <QSet>

namespace korvel {

ImageStore::ImageStore(const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

ImageStore::ImageStore(QObject* parent)
    : ImageStore(Clock::system(), parent)
{
}

void ImageStore::setFiles(const FileMap& files)
{
    if (m_files == files)
        return;
    m_files = files;
    emit filesChanged();
}

QString ImageStore::makeDataURL(const QByteArray& data, const QString& mimeType)
{
    return QStringLiteral("data:") + mimeType + QStringLiteral(";base64,") + QString::fromLatin1(data.toBase64());
}

std::optional<QByteArray> ImageStore::decodeDataURL(const QString& dataURL)
{
    // Text without a comma is taken as bare base64, so "AAAA" and "data:image/png;base64,AAAA"
    // give the same bytes.
    const qsizetype comma = dataURL.indexOf(QLatin1Char(','));
    const QString payload = comma < 0 ? dataURL : dataURL.mid(comma + 1);
    // Anything outside the base64 alphabet, line breaks included, fails.
    for (const QChar c : payload)
        if (c.unicode() > 0x7f)
            return std::nullopt;
    // The loop above lets only ASCII through, so toLatin1 loses nothing here. The abort option
    // makes a foreign character fail the decoding instead of being skipped.
    auto result = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(*result);
}

std::optional<QString> ImageStore::addImage(const QByteArray& data, const QString& mimeType)
{
    // Decoding serves as a test here; the picture is dropped, and image() decodes it again on
    // first use.
    if (!ImageDecoder::decode(data, mimeType))
        return std::nullopt;
    BinaryFileData file;
    file.id = newElementId();
    file.mimeType = mimeType;
    file.dataURL = makeDataURL(data, mimeType);
    file.created = m_clock.now() * 1000.0;
    m_files.insert(file.id, file);
    emit filesChanged();
    return file.id;
}

std::optional<QImage> ImageStore::image(const std::optional<QString>& fileId)
{
    if (!fileId)
        return std::nullopt;
    // A hit is returned without looking at m_files, so whoever removes a file must drop its cached
    // picture as well.
    if (const auto cached = m_imageCache.constFind(*fileId); cached != m_imageCache.cend())
        return *cached;
    const auto file = m_files.constFind(*fileId);
    if (file == m_files.cend())
        return std::nullopt;
    const auto bytes = decodeDataURL(file->dataURL);
    if (!bytes)
        return std::nullopt;
    auto decoded = ImageDecoder::decode(*bytes, file->mimeType);
    if (!decoded)
        return std::nullopt;
    // Stored before the signal, so a handler that asks for the same image finds it cached and does
    // not signal again.
    m_imageCache.insert(*fileId, *decoded);
    emit imageCacheChanged();
    return decoded;
}

QString ImageStore::mimeType(const QString& fileExtension)
{
    const QString ext = fileExtension.toLower();
    if (ext == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    if (ext == QLatin1String("webp"))
        return QStringLiteral("image/webp");
    if (ext == QLatin1String("svg"))
        return QStringLiteral("image/svg+xml");
    if (ext == QLatin1String("bmp"))
        return QStringLiteral("image/bmp");
    if (ext == QLatin1String("heic"))
        return QStringLiteral("image/heic");
    // ImageDecoder singles out only the SVG type and recognises the rest by content, so a picture
    // with this fallback type can still decode.
    return QStringLiteral("application/octet-stream");
}

void ImageStore::evict(const QString& key, const BinaryFileData& file)
{
    m_evicted.insert(key, file);
}

void ImageStore::replaceAll(const FileMap& files)
{
    // Only ids missing from the new map go to the pool.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        if (!files.contains(it.key()))
            evict(it.key(), it.value());
    // The same id may carry other bytes in the new map, so no cached picture is kept. This signal
    // goes out before setFiles runs, while files() still returns the old map.
    m_imageCache.clear();
    emit imageCacheChanged();
    setFiles(files);
}

void ImageStore::retain(const QList<KorvelElement>& elements)
{
    // Any element in the list counts as a reference, including one marked as deleted.
    QSet<QString> referenced;
    for (const KorvelElement& e : elements)
        if (e.fileId)
            referenced.insert(*e.fileId);
    // Walks a snapshot, because removing from m_files during the loop would upset its iterators.
    const FileMap before = m_files;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (referenced.contains(it.key()))
            continue;
        evict(it.key(), it.value());
        m_files.remove(it.key());
        // Signals go out per dropped file: three unreferenced files give three pairs.
        emit filesChanged();
        m_imageCache.remove(it.key());
        emit imageCacheChanged();
    }
}

void ImageStore::clear()
{
    // The records must reach the pool before the map is emptied.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        evict(it.key(), it.value());
    m_files.clear();
    emit filesChanged();
    m_imageCache.clear();
    emit imageCacheChanged();
}

void ImageStore::restoreEvicted(const QSet<QString>& fileIds)
{
    bool restored = false;
    for (const QString& id : fileIds) {
        if (m_files.contains(id))
            continue;
        const auto evicted = m_evicted.constFind(id);
        if (evicted == m_evicted.cend())
            continue;
        // The record also stays in the pool, so the same id can be restored again after a later
        // removal.
        m_files.insert(id, *evicted);
        restored = true;
    }
    if (restored)
        emit filesChanged();
}

void ImageStore::addMissing(const FileMap& files)
{
    bool added = false;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // A record already in the store wins over the incoming one with the same id.
        if (m_files.contains(it.key()))
            continue;
        m_files.insert(it.key(), it.value());
        added = true;
    }
    if (added)
        emit filesChanged();
}

} // namespace korvel
