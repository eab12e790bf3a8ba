#include "CanvasWindow.h"
#include "ImageDifference.h"
#include "MixedDrawing.h"
#include "RampShadow.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <optional>

namespace korvel {
namespace {

// The canvas drawn into another painter at its own (whole) pixel ratio, its
// pixels written straight into the target image, shows what a grab of it
// shows, moved to where it is drawn: only within the area asked for, the
// painter's clip and the image.
TEST(PaintTargetTest, DrawnIntoAnotherPainterTheCanvasShowsWhatAGrabShows)
{
    test::CanvasWindow window{test::mixedDrawing()};
    window.appState.setGridEnabled(true);
    window.appState.setSelectedElementIds({"E7"});
    const QRect ringOuter(100, 80, 200, 150);
    window.view.setShadows({test::rampShadow(ringOuter.topLeft(), ringOuter.size(),
        QRegion(ringOuter) - QRegion(ringOuter.adjusted(30, 20, -30, -20)), window.view.devicePixelRatioF())});
    // A pan first, so that the layer keeps its picture wrapped around.
    window.appState.setActiveTool(ToolType::hand);
    window.press({400, 300});
    window.drag({331, 247});
    window.release({331, 247});
    QCoreApplication::processEvents();

    struct Case {
        const char* what;
        QImage::Format format;
        QPoint offset;
        QRegion area;
        std::optional<QRect> clip;
    };
    // A pan step's strips, one crossing the shadow.
    const QRegion strips = QRegion(0, 0, 800, 9) + QRegion(0, 9, 12, 591) + QRegion(150, 60, 90, 220);
    const Case cases[] = {
        {"the whole view, premultiplied pixels", QImage::Format_ARGB32_Premultiplied, {0, 0}, QRegion(0, 0, 800, 600), {}},
        {"strips, opaque pixels, moved", QImage::Format_RGB32, {37, 21}, strips, {}},
        {"reaching out of the image", QImage::Format_ARGB32_Premultiplied, {-15, 130}, QRegion(0, 0, 800, 600), {}},
        {"under the painter's clip", QImage::Format_RGB32, {5, 5}, strips, QRect(0, 0, 250, 120)},
    };
    const QColor untouched(10, 200, 30);
    const qreal ratio = window.view.devicePixelRatioF();
    const QImage shown = window.view.grab().toImage();
    for (const Case& c : cases) {
        QImage image(QSize(900, 700) * ratio, c.format);
        image.setDevicePixelRatio(ratio);
        image.fill(untouched);
        QImage expected = image;
        {
            QPainter painter(&image);
            if (c.clip)
                painter.setClipRect(*c.clip);
            window.view.render(&painter, c.offset, c.area);
        }
        {
            QPainter painter(&expected);
            QRegion inside = c.area.translated(c.offset);
            if (c.clip)
                inside &= *c.clip;
            painter.setClipRegion(inside);
            painter.drawImage(c.offset, shown);
        }
        EXPECT_EQ(test::largestChannelDifference(image, expected), 0) << c.what;
    }
}

} // namespace
} // namespace korvel
