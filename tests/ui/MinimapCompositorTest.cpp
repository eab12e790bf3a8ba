#include "ImageDifference.h"

#include "ui/BoxRaster.h"
#include "ui/MinimapCompositor.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <gtest/gtest.h>

namespace korvel {
namespace {

const QSize kSize(164, 100);
const QColor kCard(255, 255, 255);
const QColor kCanvas(246, 246, 242);
const QColor kBorder(226, 226, 230);
const QColor kOutline(40, 90, 200);
const QColor kBoxes(60, 120, 230);

QImage layer(qreal ratio, const std::function<void(QPainter&)>& paint)
{
    QImage image(kSize * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

QPainterPath roundedShape()
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), kSize), 10, 10);
    return shape;
}

// The minimap's kept layers at `ratio`.
struct KeptLayers {
    explicit KeptLayers(qreal ratio)
        : background(layer(ratio,
                           [](QPainter& painter) {
                               painter.fillRect(QRect(QPoint(0, 0), kSize), kCard);
                               painter.fillPath(roundedShape(), kCanvas);
                           }))
        , shape(layer(ratio, [](QPainter& painter) { painter.fillPath(roundedShape(), Qt::black); }))
        , border(layer(ratio, [](QPainter& painter) {
            painter.setPen(QPen(kBorder, 1));
            painter.drawPath(roundedShape());
        }))
    {
    }
    MinimapCompositor::Layers layers() const { return {background, shape, border, kCanvas.rgba()}; }

    QImage background;
    QImage shape;
    QImage border;
};

// The opacity of translucent boxes with soft edges, some overlapping, on a
// clear margin.
QImage boxesOpacity(QSize pixels)
{
    BoxRaster raster(pixels);
    for (int i = 0; i < 30; ++i)
        raster.add(QRectF(2.3 + (i * 37 % 100) * pixels.width() / 110.0, 2.6 + (i * 53 % 90) * pixels.height() / 100.0,
                          1.5 + i % 7 * 3.7, 1.5 + i % 5 * 2.9));
    return raster.image(0.5);
}

// The boxes in their colour, as the painter would lay them.
QImage colouredBoxes(const QImage& opacity)
{
    QImage boxes(opacity.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opacity.height(); ++y)
        for (int x = 0; x < opacity.width(); ++x)
            boxes.setPixel(x, y,
                           qPremultiply(qRgba(kBoxes.red(), kBoxes.green(), kBoxes.blue(), opacity.constScanLine(y)[x])));
    return boxes;
}

struct Scene {
    const char* name;
    QRectF place;
    bool smooth;
    QRectF view;
};

// The minimap as the painter lays its layers, each in a pass of its own:
// the boxes and the outline into a clear picture cut to the rounded shape,
// then the background, that picture and the border.
QImage painted(qreal ratio, const QImage& boxes, const Scene& s, const QImage& background, const QImage& shape,
               const QImage& border)
{
    QImage content = layer(ratio, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, s.smooth);
        QImage kept = colouredBoxes(boxes);
        kept.setDevicePixelRatio(ratio);
        painter.drawImage(s.place, kept);
        // The rectangle stroked 1.5 wide with mitred corners: the band
        // between two rectangles. Qt's stroker fills a little more inside
        // the corners where its inner joins loop back.
        QPainterPath band;
        band.addRect(s.view.adjusted(-0.75, -0.75, 0.75, 0.75));
        band.addRect(s.view.adjusted(0.75, 0.75, -0.75, -0.75));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(band, kOutline);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(QPointF(0, 0), shape);
    });
    QImage frame = background.copy();
    QPainter painter(&frame);
    painter.drawImage(QPointF(0, 0), content);
    painter.drawImage(QPointF(0, 0), border);
    return frame;
}

// One pass gives what the painter's passes give, within a level where a
// sample or an edge's coverage rounds, and one more where a scaled sample's
// opacity is coloured after it was mixed: boxes unscaled at a fraction
// of a pixel, scaled up and down, running into the rounded corners, and an
// outline inside, across the rim and at its smallest.
TEST(MinimapCompositorTest, OnePassLooksAsThePaintersPasses)
{
    const Scene scenes[] = {
        {"unscaled", QRectF(10.3, 8.6, 120, 70), false, QRectF(20.25, 15.7, 60.4, 40.3)},
        {"scaled up", QRectF(9.7, 7.2, 132.4, 77.1), true, QRectF(12.6, 11.1, 118.6, 79.05)},
        {"scaled down", QRectF(14.2, 12.9, 101.3, 59.8), true, QRectF(40.45, 30.2, 4, 4)},
        {"into the corners", QRectF(-6.4, -5.1, 178.9, 112.3), true, QRectF(-3.3, -2.8, 172.1, 106.6)},
        {"slightly scaled", QRectF(10.3, 8.6, 120.01, 70.004), true, QRectF(0.6, 0.4, 162.8, 99.2)},
    };
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        const KeptLayers kept(ratio);
        const QImage boxes = boxesOpacity(QSize(120, 70) * ratio);
        for (const Scene& s : scenes) {
            QImage composed(kSize * ratio, QImage::Format_ARGB32_Premultiplied);
            composed.fill(Qt::red);
            const auto device = [&](const QRectF& r) { return QRectF(r.topLeft() * ratio, r.size() * ratio); };
            MinimapCompositor::compose(MinimapCompositor::rowsOf(composed), composed.rect(), kept.layers(),
                                       MinimapCompositor::Boxes{boxes, device(s.place), s.smooth, kBoxes},
                                       MinimapCompositor::Outline{device(s.view), 1.5 * ratio, kOutline});
            const QImage expected = painted(ratio, boxes, s, kept.background, kept.shape, kept.border);
            EXPECT_LE(test::largestChannelDifference(composed, expected), s.smooth ? 2 : 1)
                << s.name << " at ratio " << ratio;
        }
    }
}

// Only the pixels of the area asked for are laid; without content the
// minimap is its background under its border.
TEST(MinimapCompositorTest, LaysOnlyTheAreaAndNoContentShowsTheBackground)
{
    const KeptLayers kept(1);
    QImage composed(kSize, QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::red);
    const QRect area(30, 20, 50, 40);
    MinimapCompositor::compose(MinimapCompositor::rowsOf(composed), area, kept.layers(), std::nullopt, std::nullopt);
    QImage expected = kept.background.copy();
    QPainter(&expected).drawImage(QPointF(0, 0), kept.border);
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x) {
            const QRgb want = area.contains(x, y) ? expected.pixel(x, y) : QColor(Qt::red).rgba();
            ASSERT_EQ(composed.pixel(x, y), want) << x << ", " << y;
        }
}

// Each rectangle of a region is laid as the whole minimap is there, where
// the boxes, the outline and the rim cross its edges too; nothing outside
// the region is touched.
TEST(MinimapCompositorTest, ARegionIsLaidAsTheWholeIsWithinIt)
{
    const KeptLayers kept(1);
    const QImage boxes = boxesOpacity({120, 70});
    const MinimapCompositor::Boxes laid{boxes, QRectF(9.7, 7.2, 132.4, 77.1), true, kBoxes};
    const MinimapCompositor::Outline outline{QRectF(12.6, 11.1, 118.6, 60.05), 1.5, kOutline};
    QImage whole(kSize, QImage::Format_ARGB32_Premultiplied);
    MinimapCompositor::compose(MinimapCompositor::rowsOf(whole), whole.rect(), kept.layers(), laid, outline);
    QImage parts(kSize, QImage::Format_ARGB32_Premultiplied);
    parts.fill(Qt::red);
    const QRegion region = QRegion(0, 0, 14, 100) + QRegion(30, 9, 70, 5) + QRegion(110, 60, 54, 40)
        + QRegion(60, 40, 3, 3);
    MinimapCompositor::compose(MinimapCompositor::rowsOf(parts), region, kept.layers(), laid, outline);
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x) {
            const QRgb want = region.contains(QPoint(x, y)) ? whole.pixel(x, y) : QColor(Qt::red).rgba();
            ASSERT_EQ(parts.pixel(x, y), want) << x << ", " << y;
        }
}

} // namespace
} // namespace korvel
