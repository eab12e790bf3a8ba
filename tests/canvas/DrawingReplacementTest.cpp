#include "CanvasWindow.h"
#include "MixedDrawing.h"

#include "render/RenderCache.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Shapes are kept by their content whatever drawing they came from: a
// replaced drawing lets go of those of the old one, and the canvas shows the
// new drawing alone even where its ids repeat the old ones.
TEST(DrawingReplacementTest, LetsGoOfTheOldShapesAndShowsOnlyTheNewDrawing)
{
    const QList<KorvelElement> old = test::mixedDrawing();
    test::CanvasWindow window(old);
    window.appState.setCanvasBackground("#ffffff");
    window.view.grab();
    ASSERT_GE(RenderCache::shared().size(), old.size());

    KorvelElement square = KorvelElement::make(ElementType::rectangle, 600, 420, 120, 120);
    square.id = old[0].id;
    square.roughness = 0;
    square.strokeColor = "#000000";
    square.backgroundColor = "#000000";
    window.appState.replaceDrawing(window.scene, {square}, {});
    const QImage shown = window.view.grab().toImage();

    EXPECT_EQ(RenderCache::shared().size(), 1);
    const QRect inked = QRectF(window.view.worldToScreen({600, 420}), window.view.worldToScreen({720, 540}))
                            .toAlignedRect()
                            .adjusted(-2, -2, 2, 2);
    EXPECT_EQ(shown.pixel(inked.center()), qRgb(0, 0, 0));
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!inked.contains(x, y) && shown.pixel(x, y) != qRgb(255, 255, 255))
                FAIL() << "(" << x << ", " << y << ") shows the old drawing";
}

} // namespace
} // namespace korvel
