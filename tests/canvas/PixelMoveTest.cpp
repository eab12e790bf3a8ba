#include "CanvasWindow.h"
#include "ImageDifference.h"
#include "MixedDrawing.h"
#include "RampShadow.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace korvel {
namespace {

// A shown canvas under an opaque card with round corners and a see-through
// panel (an opaque rectangle comes later), with two shadows, over the mixed drawing with its grid: the pixels
// a pan step moves are taken straight from the window's image, so these
// compare that image, device pixel for device pixel, with the window after
// everything in it was painted again. The ratio is the screen's: the suite
// also runs under QT_SCALE_FACTOR 2 and 3.
class PixelMoveTest : public ::testing::Test {
protected:
    PixelMoveTest()
    {
        window.view.hide();
        window.appState.setGridEnabled(true);
        window.appState.setActiveTool(ToolType::hand);
        host.resize(800, 600);
        canvas->setGeometry(host.rect());
        card->setGeometry(250, 12, 300, 50);
        card->setAttribute(Qt::WA_OpaquePaintEvent);
        card->setAutoFillBackground(true);
        card->setMask(QRegion(0, 6, 300, 38) + QRegion(6, 0, 288, 50));
        panel->setGeometry(20, 470, 210, 110);
        plain->setGeometry(600, 150, 120, 80);
        plain->setAttribute(Qt::WA_OpaquePaintEvent);
        plain->setAutoFillBackground(true);
        plain->hide();
        canvas->setShadows(shadows(QPoint(0, 0)));
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        windowPixels();
    }

    QList<CanvasView::Shadow> shadows(QPoint offset) const
    {
        const qreal ratio = host.devicePixelRatioF();
        const QRect ring(60 + offset.x(), 90 + offset.y(), 220, 150);
        const QRect patch(520, 300, 140, 110);
        return {test::rampShadow(ring.topLeft(), ring.size(), QRegion(ring) - QRegion(ring.adjusted(24, 18, -24, -18)), ratio),
                test::rampShadow(patch.topLeft(), patch.size(), QRegion(patch), ratio)};
    }
    // The window's own pixels once every pending paint is done.
    QImage windowPixels()
    {
        QCoreApplication::processEvents();
        return *static_cast<QImage*>(host.backingStore()->paintDevice());
    }
    QImage repaintedWhole()
    {
        host.update();
        for (QWidget* child : host.findChildren<QWidget*>())
            child->update();
        return windowPixels();
    }
    void mouse(QEvent::Type type, QPointF at)
    {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &event);
    }
    // Pan steps with the hand, all within one turn of the event loop.
    void pan(const QList<QPoint>& steps)
    {
        QPointF at(400, 300);
        mouse(QEvent::MouseButtonPress, at);
        for (const QPoint step : steps) {
            at += step;
            mouse(QEvent::MouseMove, at);
        }
        mouse(QEvent::MouseButtonRelease, at);
    }

    test::CanvasWindow window{test::mixedDrawing()};
    QWidget host;
    CanvasView* canvas = new CanvasView(window.scene, window.appState, window.history, &host);
    QWidget* card = new QWidget(&host);
    QWidget* panel = new QWidget(&host);
    // An opaque rectangle shown later: Qt paints nothing under it then.
    QWidget* plain = new QWidget(&host);
};

// Runs under the ratio the environment asks for, so a run at 2 or 3 is not
// one at 1 that passes for it.
TEST_F(PixelMoveTest, RunsAtTheScreensRatio)
{
    const int asked = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR") : 1;
    EXPECT_EQ(canvas->devicePixelRatioF(), asked);
}

// A pan step moves the pixels in the middle of the canvas rather than
// painting them: a pixel set there by hand travels with the step.
TEST_F(PixelMoveTest, ThePixelsInTheMiddleAreMovedNotPainted)
{
    const int ratio = int(host.devicePixelRatioF());
    const QPoint middle = QPoint(400, 330) * ratio;
    const QRgb marker = qRgb(1, 254, 3);
    for (const QList<QPoint>& steps : {QList<QPoint>{{9, 4}}, QList<QPoint>{{-8, -4}, {-13, 7}}}) {
        QImage& image = *static_cast<QImage*>(host.backingStore()->paintDevice());
        image.setPixel(middle, marker);
        pan(steps);
        QPoint by;
        for (const QPoint step : steps)
            by += step;
        EXPECT_EQ(windowPixels().pixel(middle + by * ratio), marker) << steps.size() << " steps";
        // The marker does not belong to the picture.
        repaintedWhole();
    }
}

// Whatever changed since the last paint is painted, not moved: each case
// then pans, and the window shows what painting it all again shows.
TEST_F(PixelMoveTest, PansAfterUnpaintedChangesShowWhatAFullRepaintShows)
{
    struct Case {
        const char* what;
        std::function<void()> before;
        QList<QPoint> steps;
    };
    const Case cases[] = {
        {"one step", {}, {{9, 4}}},
        {"two steps in one turn", {}, {{9, 4}, {-23, 11}}},
        {"steps there and back in one turn", {}, {{17, 0}, {-17, 0}}},
        {"a new selection not yet painted", [&] { window.appState.setSelectedElementIds({"E7"}); }, {{-6, 13}}},
        {"a step, a new selection, a step", [&] {
             pan({{5, 5}});
             window.appState.setSelectedElementIds({"E8"});
         }, {{-12, 3}}},
        {"a step, an element moved in place, a step", [&] {
             pan({{40, -30}});
             window.scene.mutateElement(7, [](KorvelElement& e) {
                 e.x += 30;
                 e.y += 10;
             });
         }, {{-9, 5}}},
        {"moved shadows not yet painted", [&] { canvas->setShadows(shadows({30, -20})); }, {{7, -9}}},
        {"the card hidden", [&] { card->hide(); }, {{11, 5}}},
        {"the card shown again", [&] { card->show(); }, {{-11, -5}}},
        {"the card hidden and painted, then shown and painted", [&] {
             card->hide();
             QCoreApplication::processEvents();
             card->show();
             QCoreApplication::processEvents();
         }, {{13, 2}}},
        {"an opaque rectangle shown and painted", [&] {
             plain->show();
             QCoreApplication::processEvents();
         }, {{-15, 6}}},
        {"the panel moved", [&] { panel->move(300, 420); }, {{0, -14}}},
        {"the panel and the canvas restacked, the panel resized", [&] {
             panel->lower();
             canvas->lower();
             panel->resize(180, 160);
         }, {{-3, 8}}},
        {"the grid switched off", [&] { window.appState.setGridEnabled(false); }, {{25, -2}}},
    };
    for (const Case& c : cases) {
        if (c.before)
            c.before();
        pan(c.steps);
        const QImage shown = windowPixels();
        EXPECT_EQ(test::largestChannelDifference(shown, repaintedWhole()), 0) << c.what;
    }
}

} // namespace
} // namespace korvel
