#pragma once

#include "editor/FileResult.h"

#include <QByteArray>
#include <optional>

namespace korvel {

class ImageStore;
class Scene;

// The images of a drawing that the title bar and the File menu export, with
// the settings both use.
namespace DrawingExport {

// The drawing as PNG at scale 2 (less when it would not fit an image),
// padding 20, over white. Nothing, with the reason in `result`, when there
// is nothing to draw or the image cannot be made.
std::optional<QByteArray> png(const Scene& scene, ImageStore* images, FileResult& result);
// The drawing as SVG text with padding 20, UTF-8.
QByteArray svg(const Scene& scene);

} // namespace DrawingExport
} // namespace korvel
