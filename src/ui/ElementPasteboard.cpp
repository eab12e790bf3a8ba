#include "ui/ElementPasteboard.h"

#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace korvel {

bool ElementPasteboard::write(const QList<KorvelElement>& elements)
{
    const auto bytes = DocumentWriter::writeElements(elements, JsonTextWriter::Layout::compact);
    if (!bytes)
        return false;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(mimeType), *bytes);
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

} // namespace korvel
