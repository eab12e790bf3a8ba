/*
 * Encodes elements, and the embedded images they name, as bytes for the system clipboard, and
 * decodes them again. Both types are placed in one QMimeData, so a single call replaces them
 * together. The two readers look at the clipboard independently, each testing for its own type
 * before decoding.
 */
#include "ui/ElementPasteboard.h"

#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace korvel {

namespace {

FileMap filesNamedBy(const QList<KorvelElement>& elements, const FileMap& files)
{
    FileMap named;
    for (const KorvelElement& e : elements)
        if (e.fileId && files.contains(*e.fileId))
            named.insert(*e.fileId, files.value(*e.fileId));
    return named;
}

} // namespace

bool ElementPasteboard::write(const QList<KorvelElement>& elements, const FileMap& files)
{
    const auto bytes = DocumentWriter::writeElements(elements, JsonTextWriter::Layout::compact);
    if (!bytes)
        return false;
    // Created only after the elements have been encoded, so a failure leaves nothing to free; the
    // clipboard takes ownership in setMimeData.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(mimeType), *bytes);
    const FileMap named = filesNamedBy(elements, files);
    if (!named.isEmpty()) {
        // Failing to encode the images does not fail the copy: the elements still go out without
        // the second type, and the result is true.
        if (const auto fileBytes = DocumentWriter::writeFiles(named, JsonTextWriter::Layout::compact))
            data->setData(QString::fromLatin1(filesMimeType), *fileBytes);
    }
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

std::optional<QList<KorvelElement>> ElementPasteboard::read()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(mimeType);
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    return DocumentReader::readElements(data->data(type));
}

FileMap ElementPasteboard::readFiles()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(filesMimeType);
    if (!data || !data->hasFormat(type))
        return {};
    return DocumentReader::readFiles(data->data(type)).value_or(FileMap());
}

} // namespace korvel
