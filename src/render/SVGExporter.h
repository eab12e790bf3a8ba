#pragma once

#include "document/KorvelElement.h"
#include "document/Scene.h"

#include <QString>

namespace korvel {

// Writes a drawing as one SVG document with one element per drawing element
// in exact geometry: no hand-drawn wobble, rotation, dashes, fill patterns,
// arrowheads, lock badges, images or frames.
class SVGExporter {
public:
    // The drawing's elements that are not deleted, framed by their extent
    // grown by `padding`; an empty drawing gives a document with an empty
    // view box.
    static QString exportImage(const Scene& scene, double padding);
    static QString exportImage(const QList<KorvelElement>& elements, double padding);

    // One line of SVG for the element, or empty text for kinds that are not
    // exported and for elements without their data.
    static QString svgElement(const KorvelElement& element);
};

} // namespace korvel
