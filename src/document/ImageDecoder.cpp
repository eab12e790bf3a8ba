/*
 * Turns the bytes of an embedded picture into a QImage, or into nothing when they are refused or
 * cannot be read. The declared type decides the route: SVG must first pass isSelfContainedSvg,
 * while anything else is judged by the format Qt finds in the content. No state is kept between
 * calls.
 */
#include "document/ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace korvel::ImageDecoder {

namespace {

// The raster formats of the image picker, as Qt's readers name them.
bool isAdmittedRasterFormat(const QByteArray& format)
{
    // An empty format, which Qt reports for content it does not recognise, is not in the list and
    // so is refused.
    static const QByteArrayList formats{"png", "jpeg", "jpg", "gif", "bmp", "tiff", "tif", "webp", "heic", "heif"};
    return formats.contains(format.toLower());
}

// A reference stays inside the document (a fragment) or carries its data.
bool isInternalReference(QStringView target)
{
    const QStringView trimmed = target.trimmed();
    return trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// Every url(...) in a style text or attribute value refers inside.
bool urlsAreInternal(const QString& text)
{
    if (text.contains(QLatin1String("@import"), Qt::CaseInsensitive))
        return false;
    // Captures the target without its opening quote: url( "#grad" ) yields #grad, which counts as
    // internal.
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*['"]?([^'")]*))"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (auto it = url.globalMatch(text); it.hasNext();)
        if (!isInternalReference(it.next().capturedView(1)))
            return false;
    return true;
}

std::optional<QImage> read(QImageReader& reader)
{
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

bool isSelfContainedSvg(const QByteArray& svg)
{
    // The stream reader reports malformed XML by ending the loop, so the error check after the
    // loop is what refuses a broken document.
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities defined inline pass; one with a system or public identifier would be
            // fetched from elsewhere.
            for (const QXmlStreamEntityDeclaration& entity : xml.entityDeclarations())
                if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty())
                    return false;
            break;
        case QXmlStreamReader::ProcessingInstruction:
            // A style sheet processing instruction names a file of its own.
            if (xml.processingInstructionTarget() == QLatin1String("xml-stylesheet"))
                return false;
            break;
        case QXmlStreamReader::StartElement:
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                // name() leaves out the namespace prefix, so xlink:href is tested as well as plain
                // href.
                if (attribute.name() == QLatin1String("href") && !isInternalReference(attribute.value()))
                    return false;
                if (!urlsAreInternal(attribute.value().toString()))
                    return false;
            }
            break;
        case QXmlStreamReader::Characters:
            // Runs on character data of every element, not just style, so a visible label
            // containing @import is refused too.
            if (!urlsAreInternal(xml.text().toString()))
                return false;
            break;
        case QXmlStreamReader::EntityReference:
            return false;
        default:
            break;
        }
    }
    return !xml.hasError();
}

std::optional<QImage> decode(const QByteArray& bytes, const QString& mimeType)
{
    // QBuffer needs a non-const array, and both it and the buffer must outlive the reader.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (mimeType.compare(QLatin1String("image/svg+xml"), Qt::CaseInsensitive) == 0) {
        if (!isSelfContainedSvg(bytes))
            return std::nullopt;
        QImageReader reader(&buffer, "svg");
        // Holds the reader to the SVG handler, so bytes that passed the SVG check are not read as
        // another format.
        reader.setAutoDetectImageFormat(false);
        return read(reader);
    }
    // The format is taken from the content, whatever the file claims.
    QImageReader reader(&buffer);
    if (!isAdmittedRasterFormat(reader.format()))
        return std::nullopt;
    reader.setAutoDetectImageFormat(false);
    return read(reader);
}

} // namespace korvel::ImageDecoder
