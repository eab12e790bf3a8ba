#pragma once

#include "document/KorvelElement.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

namespace korvel {

// The padlock drawn inside the top-right corner of a locked element.
class LockBadge {
public:
    static constexpr double kSize = 14;
    static QRectF rect(const KorvelElement& element);
    static void draw(QPainter& painter, const KorvelElement& element);
    // The glyph, drawn once on first use and only read afterwards.
    static const QImage& image();
};

} // namespace korvel
