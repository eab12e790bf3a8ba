#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace korvel {

// Decodes the embedded images of drawings, which come from files and links
// of anyone's making. Only the picture formats the image picker admits are
// decoded, recognised by their content, so no other decoder of the system
// is reachable from a document. SVG is decoded only when the file is
// declared "image/svg+xml" and refers to nothing outside itself: an SVG
// could otherwise draw the user's own files, or wait for ever on a pipe.
namespace ImageDecoder {

// Nothing when the bytes are not a picture of an admitted format, or are
// beyond the decoder's allocation limit.
std::optional<QImage> decode(const QByteArray& bytes, const QString& mimeType);
// Whether an SVG text is well-formed XML whose references are all inside
// the document or `data:` URLs.
bool isSelfContainedSvg(const QByteArray& svg);

} // namespace ImageDecoder
} // namespace korvel
