#pragma once

#include "ImageDifference.h"
#include "document/KorvelElement.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>

namespace korvel::test {

// Elements with fixed ids and seeds, so renders repeat exactly.
inline KorvelElement element(ElementType type, double x, double y, double width, double height)
{
    KorvelElement e;
    e.id = QStringLiteral("E");
    e.type = type;
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    e.seed = 7;
    return e;
}

inline KorvelElement linear(ElementType type, double x, double y, const QList<ElementPoint>& points)
{
    KorvelElement e = element(type, x, y, 0, 0);
    if (type == ElementType::freedraw)
        e.freeDrawData = FreeDrawData{points, {}, false};
    else
        e.linearData = LinearElementData{points, std::nullopt, std::nullopt};
    return e;
}

inline KorvelElement text(double x, double y, const QString& words, double fontSize = 20)
{
    KorvelElement e = element(ElementType::text, x, y, 0, 0);
    e.textData = TextElementData{fontSize, FontFamily::normal, TextAlign::left, words};
    return e;
}

// A white canvas of the given size.
inline QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// A white canvas drawn on by `draw` through an antialiased painter with
// `transform` and `opacity` set.
inline QImage painted(int width, int height, const QTransform& transform, double opacity,
    const std::function<void(QPainter&)>& draw)
{
    QImage image = canvas(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    painter.setTransform(transform);
    draw(painter);
    return image;
}

// The same picture drawn in bands of rows starting at `rowStarts` (the
// last entry the height), as the scene's bands and partial redraws draw:
// each band its own rows of the picture, clipped by two rectangles meeting
// at column `split` as a dirty region is, its transform moved by the rows
// above. `draw` is told the band's height.
inline QImage paintedInBands(int width, int height, const QTransform& transform, double opacity,
    std::initializer_list<int> rowStarts, int split, const std::function<void(QPainter&, int)>& draw)
{
    QImage pieced = canvas(width, height);
    const std::vector<int> starts(rowStarts);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const int top = starts[i];
        const int rows = starts[i + 1] - top;
        QImage band(pieced.bits() + qsizetype(top) * pieced.bytesPerLine(), width, rows, pieced.bytesPerLine(),
            pieced.format());
        QPainter painter(&band);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity);
        painter.setClipRegion(QRegion(0, 0, split, rows) + QRegion(split, 0, width - split, rows));
        painter.setTransform(transform * QTransform::fromTranslate(0, -top));
        draw(painter, rows);
    }
    return pieced;
}

inline bool isWhite(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// Pixels in a region that are not white.
inline int inkIn(const QImage& image, const QRect& region)
{
    int count = 0;
    const QRect r = region & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += isWhite(image, x, y) ? 0 : 1;
    return count;
}

} // namespace korvel::test
