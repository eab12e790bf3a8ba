/*
 * Renders a scene to PNG or SVG bytes with the same padding for both. Only the PNG path reports an
 * outcome, and it looks for the cause of a failure after the exporter has returned nothing.
 */
#include "editor/DrawingExport.h"

#include "document/Scene.h"
#include "render/PNGExporter.h"
#include "render/SVGExporter.h"

#include <algorithm>

namespace korvel::DrawingExport {

namespace {

constexpr double kPadding = 20;
constexpr double kPNGScale = 2;

} // namespace

std::optional<QByteArray> png(const Scene& scene, ImageStore* images, FileResult& result)
{
    std::optional<QByteArray> bytes = PNGExporter::exportImage(scene, kPNGScale, kPadding, QColor(Qt::white), images);
    if (bytes) {
        result = FileResult::success();
    } else {
        const QList<KorvelElement>& elements = scene.elements();
        // Elements marked deleted can still be in the list, so its size is not enough. A list with
        // no elements also counts as empty.
        const bool empty = std::none_of(elements.cbegin(), elements.cend(), [](const KorvelElement& e) { return !e.isDeleted; });
        result = empty ? FileResult::emptyDrawing() : FileResult::failure(QStringLiteral("The image could not be made"));
    }
    return bytes;
}

QByteArray svg(const Scene& scene)
{
    return SVGExporter::exportImage(scene, kPadding).toUtf8();
}

} // namespace korvel::DrawingExport
