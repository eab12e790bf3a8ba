#pragma once

#include "document/ImageStore.h"
#include "document/KorvelElement.h"
#include "render/ElementShape.h"
#include "render/SharedFill.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

namespace korvel {

// Draws one element onto a painter whose coordinates are world units with y
// growing downward: the canvas, the PNG export and the thumbnails all draw
// through here, so they look alike.
class ElementRenderer {
public:
    // Colour texts as elements store them: "transparent"; "#AARRGGBB"; or
    // six or more characters whose leading hexadecimal digits give red,
    // green and blue; anything shorter is black.
    static QColor colorFromHex(const QString& text);

    // Draws the element, taking its generated shape from the shared cache and
    // its picture from `images` (none draws the placeholder).
    static void drawElement(const KorvelElement& element, QPainter& painter, ImageStore* images);

    // Draws the element from a shape made earlier and an already decoded
    // picture (or none); touches no shared state but the locked cache of
    // laid-out texts and `fill`, so it may run on any thread. The bands of
    // one paint that draw the same element may share its fill lines
    // through `fill`.
    static void drawElement(const KorvelElement& element, const ElementShape& shape, QPainter& painter,
        const QImage* image, SharedFill* fill = nullptr);

    // The rotation about the box's centre that the element is drawn with.
    static QTransform rotation(const KorvelElement& element);
};

} // namespace korvel
