#include "CanvasWindow.h"
#include "ImageDifference.h"
#include "MixedDrawing.h"
#include "PaintedRegion.h"
#include "RampShadow.h"

#include "canvas/SelectionOverlay.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace korvel {
namespace {

// A shown canvas over the mixed drawing with its grid and a selection, as
// the window system gets it: what its paints left in the window's pixels.
class ScreenRepaintTest : public ::testing::Test {
protected:
    ScreenRepaintTest()
    {
        window.appState.setGridEnabled(true);
        window.appState.setSelectedElementIds({"E7"});
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window.view));
        QCoreApplication::processEvents();
    }
    QImage onScreen()
    {
        QCoreApplication::processEvents();
        return window.view.screen()->grabWindow(window.view.winId()).toImage();
    }
    QImage freshlyDrawn()
    {
        CanvasView fresh(window.scene, window.appState, window.history);
        fresh.resize(window.view.size());
        return fresh.grab().toImage();
    }
    qint64 wholeArea() const { return qint64(window.view.width()) * window.view.height(); }
    // The fresh drawing with each of `shadows` laid over it within its
    // area, in order.
    QImage freshlyDrawnUnder(const QList<CanvasView::Shadow>& shadows)
    {
        QImage expected = freshlyDrawn().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&expected);
        for (const CanvasView::Shadow& shadow : shadows) {
            painter.setClipRegion(shadow.area);
            painter.drawImage(shadow.at, shadow.picture);
        }
        return expected;
    }

    test::CanvasWindow window{test::mixedDrawing()};
};

// A pan by whole pixels moves what is shown (a pixel set by hand in the
// middle of the window travels with the step) and paints the uncovered
// strips; a pan by a fraction of a pixel cannot be moved exactly and paints
// everything. Either way the screen shows what a full redraw shows, grid
// dots and overlay included.
TEST_F(ScreenRepaintTest, PanStepsShowWhatAFullRedrawShows)
{
    struct Step {
        QPointF by;
        bool whole;
    };
    const Step steps[] = {{{17, 0}, true}, {{0, -9}, true}, {{-31, 12}, true}, {{0.5, 0}, false},
        {{6.25, -3.75}, false}, {{-4, 7}, true}};
    for (const double zoom : {1.0, 0.75}) {
        window.appState.setZoom(zoom);
        window.appState.setActiveTool(ToolType::hand);
        onScreen();
        QPointF at(400, 300);
        const QPoint middle = window.view.rect().center();
        const QRgb marker = qRgb(1, 254, 3);
        window.press(at);
        for (const Step& step : steps) {
            test::PaintedRegion painted(window.view);
            auto* pixels = static_cast<QImage*>(window.view.backingStore()->paintDevice());
            pixels->setPixel(middle, marker);
            at += step.by;
            window.drag(at);
            QImage shown = onScreen();
            const QString what = QStringLiteral("zoom %1, step %2, %3").arg(zoom).arg(step.by.x()).arg(step.by.y());
            const QImage expected = freshlyDrawn();
            if (step.whole) {
                const QPoint landed = middle + step.by.toPoint();
                EXPECT_EQ(shown.pixel(landed), marker) << qPrintable(what);
                // The marker does not belong to the picture.
                shown.setPixel(landed, expected.pixel(landed));
                pixels->setPixel(landed, expected.pixel(landed));
            } else {
                EXPECT_TRUE(painted.region.contains(window.view.rect())) << qPrintable(what);
            }
            EXPECT_EQ(test::largestChannelDifference(shown, expected), 0) << qPrintable(what);
        }
        window.release(at);
    }
}

// Under widgets that float over the canvas (an opaque card with round
// corners, a see-through panel) pan steps move what lies beside them and
// paint what they uncover: the screen shows what a full redraw shows
// everywhere but under the card.
TEST_F(ScreenRepaintTest, PanStepsBesideFloatingWidgetsShowWhatAFullRedrawShows)
{
    window.view.hide();
    QWidget host;
    host.resize(window.view.size());
    auto* canvas = new CanvasView(window.scene, window.appState, window.history, &host);
    canvas->setGeometry(host.rect());
    auto* card = new QWidget(&host);
    card->setGeometry(250, 12, 300, 50);
    card->setAttribute(Qt::WA_OpaquePaintEvent);
    card->setAutoFillBackground(true);
    QRegion cardMask(0, 6, 300, 38);
    cardMask += QRegion(6, 0, 288, 50);
    card->setMask(cardMask);
    auto* panel = new QWidget(&host);
    panel->setGeometry(20, 470, 210, 110);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    window.appState.setActiveTool(ToolType::hand);
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto withoutCard = [&](QImage image) {
        QPainter painter(&image);
        painter.setClipRegion(cardMask.translated(card->pos()));
        painter.fillRect(image.rect(), Qt::magenta);
        return image;
    };
    const auto send = [&](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &event);
    };
    shown();
    QPointF at(400, 300);
    send(QEvent::MouseButtonPress, at);
    for (const QPointF step : {QPointF(9, 4), QPointF(-8, -4), QPointF(17, 0), QPointF(0, -9), QPointF(-31, 12),
             QPointF(25, 30)}) {
        at += step;
        send(QEvent::MouseMove, at);
        const QString what = QStringLiteral("step %1, %2").arg(step.x()).arg(step.y());
        EXPECT_EQ(test::largestChannelDifference(withoutCard(shown()), withoutCard(freshlyDrawn().convertToFormat(QImage::Format_RGB32))), 0)
            << qPrintable(what);
    }
    send(QEvent::MouseButtonRelease, at);
}

// Long pans carry the kept picture around its edges: what the screen
// shows stays what a full redraw shows through steps in every direction, a
// pan larger than the view, a drag of an element, a zoom and a resize
// between them.
TEST_F(ScreenRepaintTest, PansAroundTheEdgesShowWhatAFullRedrawShows)
{
    struct Step {
        const char* what;
        QPointF pan;
        std::function<void()> change;
    };
    const auto drag = [&] {
        window.appState.setActiveTool(ToolType::select);
        const KorvelElement dragged = window.scene.elements()[7];
        QPointF at = window.view.worldToScreen({dragged.x + dragged.width / 2, dragged.y + dragged.height / 2});
        window.press(at);
        for (const QPointF step : {QPointF(40, 25), QPointF(-90, 60)}) {
            at += step;
            window.drag(at);
            onScreen();
        }
        window.release(at);
    };
    const Step steps[] = {{"right", {350, 0}, {}}, {"down", {0, 260}, {}}, {"left and up", {-300, -200}, {}},
        {"right and down", {390, 280}, {}}, {"a drag", {}, drag}, {"left and down", {-250, 170}, {}},
        {"further than the view", {-900, 0}, {}}, {"up", {0, -290}, {}},
        {"a zoom", {}, [&] { window.appState.setZoom(0.75); }}, {"right and up", {210, -150}, {}},
        {"a resize", {}, [&] { window.view.resize(760, 620); }}, {"left", {-380, 0}, {}}};
    for (const Step& step : steps) {
        if (step.change) {
            step.change();
        } else {
            window.appState.setActiveTool(ToolType::hand);
            const QPointF from(400, 300);
            window.press(from);
            window.drag(from + step.pan);
            window.release(from + step.pan);
        }
        EXPECT_EQ(test::largestChannelDifference(onScreen(), freshlyDrawn()), 0) << step.what;
    }
}

// A step of moving one element paints again only around it; the screen
// then shows what a full redraw shows.
TEST_F(ScreenRepaintTest, ADragStepPaintsOnlyAroundTheMovedElement)
{
    const KorvelElement& moved = window.scene.elements()[7];
    QPointF at = window.view.worldToScreen({moved.x + moved.width / 2, moved.y + moved.height / 2});
    window.press(at);
    ASSERT_EQ(window.appState.selectedElementIds(), QSet<QString>{"E7"});
    onScreen();
    for (const QPointF step : {QPointF(3, 1), QPointF(-5, 8), QPointF(20, -2)}) {
        test::PaintedRegion painted(window.view);
        at += step;
        window.drag(at);
        onScreen();
        EXPECT_GT(painted.area(), 0) << step.x() << ", " << step.y();
        EXPECT_LT(painted.area(), wholeArea() / 8) << step.x() << ", " << step.y();
    }
    window.release(at);
    EXPECT_EQ(test::largestChannelDifference(onScreen(), freshlyDrawn()), 0);
}

// Dragging a rubber band paints where it was and where it is, and nothing
// of it stays behind once it is gone.
TEST_F(ScreenRepaintTest, TheRubberBandLeavesNothingBehind)
{
    window.appState.clearSelection();
    window.press({790, 590});
    onScreen();
    for (const QPointF to : {QPointF(700, 520), QPointF(760, 450), QPointF(640, 560)}) {
        test::PaintedRegion painted(window.view);
        window.drag(to);
        onScreen();
        EXPECT_TRUE(painted.region.contains(QRectF(to, QPointF(790, 590)).normalized().toAlignedRect())) << to.x();
        EXPECT_LT(painted.area(), wholeArea() / 4) << to.x();
    }
    window.release({640, 560});
    window.appState.clearSelection();
    EXPECT_EQ(test::largestChannelDifference(onScreen(), freshlyDrawn()), 0);
}

// Shadows over a panning canvas are laid over what it shows one
// rectangle of the painted area at a time: after each pan step, whole or
// not, the window shows the fresh drawing with each shadow laid over it
// within its area, in order, to the last pixel.
TEST_F(ScreenRepaintTest, ShadowsOverPanStepsShowAsLaidOverAFreshDrawing)
{
    const qreal ratio = window.view.devicePixelRatioF();
    const QRect ringOuter(60, 50, 220, 150);
    const QRegion ring = QRegion(ringOuter) - QRegion(ringOuter.adjusted(24, 18, -24, -18));
    const QRect patch(230, 120, 140, 110);
    const QList<CanvasView::Shadow> shadows{test::rampShadow(ringOuter.topLeft(), ringOuter.size(), ring, ratio),
                                            test::rampShadow(patch.topLeft(), patch.size(), QRegion(patch), ratio)};
    window.view.setShadows(shadows);
    window.appState.setActiveTool(ToolType::hand);
    onScreen();
    QPointF at(400, 300);
    window.press(at);
    for (const QPointF step : {QPointF(17, 0), QPointF(-5, 9), QPointF(0.5, 0), QPointF(-31, -12)}) {
        at += step;
        window.drag(at);
        const QImage shown = onScreen().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(test::largestChannelDifference(shown, freshlyDrawnUnder(shadows)), 0)
            << qPrintable(QStringLiteral("step %1, %2").arg(step.x()).arg(step.y()));
    }
    window.release(at);
}

// A shadow over the selection lies over its outline and handles at every
// pan step, as over a fresh drawing, though the pixels beside them are
// moved and laid over before the overlay is drawn.
TEST_F(ScreenRepaintTest, ShadowsLieOverTheSelectionWhileTheCanvasPans)
{
    const std::optional<QRectF> selected = SelectionOverlay::area(window.scene, window.appState);
    ASSERT_TRUE(selected);
    const QRect overlay
        = QRectF(window.view.worldToScreen(selected->topLeft()), window.view.worldToScreen(selected->bottomRight()))
              .toAlignedRect();
    const QRect covered = overlay.adjusted(-40, -40, 40, 40);
    ASSERT_TRUE(window.view.rect().contains(covered));
    const QList<CanvasView::Shadow> shadows{
        test::rampShadow(covered.topLeft(), covered.size(), QRegion(covered), window.view.devicePixelRatioF())};
    window.view.setShadows(shadows);
    window.appState.setActiveTool(ToolType::hand);
    onScreen();
    QPointF at(400, 300);
    window.press(at);
    for (const QPointF step : {QPointF(9, 4), QPointF(-8, -4), QPointF(0, 13), QPointF(-11, 0)}) {
        at += step;
        window.drag(at);
        const QImage shown = onScreen().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(test::largestChannelDifference(shown, freshlyDrawnUnder(shadows)), 0)
            << qPrintable(QStringLiteral("step %1, %2").arg(step.x()).arg(step.y()));
    }
    window.release(at);
}

} // namespace
} // namespace korvel
