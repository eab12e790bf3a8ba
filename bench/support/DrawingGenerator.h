/*
 * Builds a whiteboard-like drawing from one random sequence, together with the embedded pictures
 * its image elements name by file id. Each random draw advances the shared generator, so adding,
 * removing or reordering one changes the elements that follow. Benchmark figures are comparable
 * only while that order stays the same.
 */
#pragma once

#include "document/BinaryFileData.h"
#include "document/ImageStore.h"
#include "document/KorvelElement.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <cmath>
#include <random>

namespace korvel::bench {

// A drawing of mixed elements, the same for the same count and seed: shapes
// in every fill and stroke style, lines, arrows, free-hand strokes, texts and
// a few images. Elements are spread over an area that grows with the count,
// so the density stays that of a busy whiteboard.
struct GeneratedDrawing {
    QList<KorvelElement> elements;
    FileMap files;
    QRectF area;
};

inline GeneratedDrawing generateDrawing(int count, quint64 seed = 20240601)
{
    std::mt19937_64 random(seed);
    // The standard fixes the engine's output but not the distributions' arithmetic, so another
    // standard library may give another drawing for the same seed.
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };

    GeneratedDrawing drawing;
    // The area grows in proportion to the count: 10,000 elements give a side of 2400 and an area
    // of 3360 by 2400, about 806 square units per element, as for other counts.
    const double side = 24 * std::sqrt(double(count));
    drawing.area = QRectF(0, 0, side * 1.4, side);

    // A few small embedded pictures.
    for (int i = 0; i < 4; ++i) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 80, 160, 230));
        QPainter painter(&picture);
        painter.setBrush(QColor::fromHsv(i * 80 + 40, 200, 120));
        painter.drawEllipse(QRect(8, 8, 32, 32));
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const QString id = QStringLiteral("IMAGE-%1").arg(i);
        drawing.files.insert(id, {id, QStringLiteral("image/png"), ImageStore::makeDataURL(png, "image/png"), 0});
    }

    const QStringList strokes{"#1e1e1e", "#e03131", "#2f9e44", "#1971c2", "#f08c00", "#6741d9"};
    const QStringList fills{"transparent", "#ffc9c9", "#b2f2bb", "#a5d8ff", "#ffec99", "#d0bfff"};
    const QStringList words{"Idea", "Plan the sprint", "API gateway", "Users", "Cache", "Note:\nship it",
        "Queue", "Database", "Design review"};
    for (int i = 0; i < count; ++i) {
        KorvelElement e;
        e.id = QStringLiteral("EL-%1").arg(i);
        // The shift drops the top bit so that the number fits a signed qint64, and adding 1 turns
        // a zero into 1.
        e.seed = qint64(random() >> 1) + 1;
        // The margins of 200 and 150 are the largest closed shape's size, so unrotated ones stay
        // inside the area. The distribution needs its lower bound not above the upper, which takes
        // a side of at least 150: 40 elements or more.
        e.x = uniform(drawing.area.left(), drawing.area.right() - 200);
        e.y = uniform(drawing.area.top(), drawing.area.bottom() - 150);
        e.strokeColor = strokes[pick(strokes.size())];
        e.strokeWidth = std::array{1.0, 2.0, 2.0, 4.0}[pick(4)];
        // Six in eight get the first stroke style; the rest are split between the next two.
        e.strokeStyle = allStrokeStyles()[pick(8) < 6 ? 0 : 1 + pick(2)];
        e.roughness = pick(10) == 0 ? 0 : 1 + pick(2);
        e.opacity = pick(10) == 0 ? 0.6 : 1;
        // Out of 100: 45 closed shapes, 25 lines or arrows, 15 free-hand strokes, 14 texts and 1
        // image.
        const int kind = pick(100);
        if (kind < 45) {
            e.type = std::array{ElementType::rectangle, ElementType::diamond, ElementType::ellipse}[pick(3)];
            e.width = uniform(40, 200);
            e.height = uniform(30, 150);
            e.backgroundColor = fills[pick(fills.size())];
            e.fillStyle = allFillStyles()[pick(4)];
            e.angle = pick(8) == 0 ? uniform(-0.5, 0.5) : 0;
        } else if (kind < 70) {
            e.type = pick(2) == 0 ? ElementType::line : ElementType::arrow;
            QList<ElementPoint> points{{0, 0}};
            const int n = 1 + pick(3);
            for (int k = 0; k < n; ++k)
                points.append({points.last().x + uniform(-120, 160), points.last().y + uniform(-90, 110)});
            e.linearData = LinearElementData{points, std::nullopt, Arrowhead::triangle};
            // Measured from the start to the last point, not over the extremes: points (0,0),
            // (150,20), (60,80) give 60 by 80 although the line reaches 150.
            e.width = std::fabs(points.last().x);
            e.height = std::fabs(points.last().y);
        } else if (kind < 85) {
            e.type = ElementType::freedraw;
            QList<ElementPoint> points;
            double px = 0, py = 0, heading = uniform(0, 6.28);
            const int n = 10 + pick(50);
            for (int k = 0; k < n; ++k) {
                points.append({px, py});
                heading += uniform(-0.5, 0.5);
                px += std::cos(heading) * 6;
                py += std::sin(heading) * 6;
            }
            e.freeDrawData = FreeDrawData{points, {}, true};
        } else if (kind < 99) {
            e.type = ElementType::text;
            e.textData = TextElementData{std::array{16.0, 20.0, 28.0}[pick(3)],
                std::array{FontFamily::handDrawn, FontFamily::normal, FontFamily::monospace, FontFamily::serif}[pick(4)],
                allTextAligns()[pick(3)], words[pick(words.size())]};
        } else {
            e.type = ElementType::image;
            e.width = uniform(60, 160);
            // The embedded pictures are 64 by 48, so this keeps their proportions.
            e.height = e.width * 0.75;
            e.fileId = QStringLiteral("IMAGE-%1").arg(pick(4));
        }
        e.locked = pick(50) == 0;
        drawing.elements.append(e);
    }
    return drawing;
}

} // namespace korvel::bench
