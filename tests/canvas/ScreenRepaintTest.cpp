#include "CanvasWindow.h"
#include "MixedDrawing.h"

#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel {
namespace {

qint64 area(const QRegion& region)
{
    qint64 total = 0;
    for (const QRect& r : region)
        total += qint64(r.width()) * r.height();
    return total;
}

::testing::AssertionResult samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ";
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            if (x.pixel(column, row) != y.pixel(column, row))
                return ::testing::AssertionFailure() << "pixel (" << column << ", " << row << ") is " << std::hex
                                                     << x.pixel(column, row) << ", not " << y.pixel(column, row);
    return ::testing::AssertionSuccess();
}

// Records the areas a widget is asked to paint.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget& widget) { widget.installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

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

    test::CanvasWindow window{test::mixedDrawing()};
};

// A pan by whole pixels moves what is shown and paints only the uncovered
// strips; a pan by a part of a pixel cannot be moved exactly and paints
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
        window.press(at);
        for (const Step& step : steps) {
            PaintedRegion painted(window.view);
            at += step.by;
            window.drag(at);
            const QImage shown = onScreen();
            const QString what = QStringLiteral("zoom %1, step %2, %3").arg(zoom).arg(step.by.x()).arg(step.by.y());
            if (step.whole)
                EXPECT_LT(area(painted.region), wholeArea() / 4) << qPrintable(what);
            else
                EXPECT_TRUE(painted.region.contains(window.view.rect())) << qPrintable(what);
            EXPECT_TRUE(samePixels(shown, freshlyDrawn())) << qPrintable(what);
        }
        window.release(at);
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
        PaintedRegion painted(window.view);
        at += step;
        window.drag(at);
        onScreen();
        EXPECT_GT(area(painted.region), 0) << step.x() << ", " << step.y();
        EXPECT_LT(area(painted.region), wholeArea() / 8) << step.x() << ", " << step.y();
    }
    window.release(at);
    EXPECT_TRUE(samePixels(onScreen(), freshlyDrawn()));
}

// Dragging a rubber band paints where it was and where it is, and nothing
// of it stays behind once it is gone.
TEST_F(ScreenRepaintTest, TheRubberBandLeavesNothingBehind)
{
    window.appState.clearSelection();
    window.press({790, 590});
    onScreen();
    for (const QPointF to : {QPointF(700, 520), QPointF(760, 450), QPointF(640, 560)}) {
        PaintedRegion painted(window.view);
        window.drag(to);
        onScreen();
        EXPECT_TRUE(painted.region.contains(QRectF(to, QPointF(790, 590)).normalized().toAlignedRect())) << to.x();
        EXPECT_LT(area(painted.region), wholeArea() / 4) << to.x();
    }
    window.release({640, 560});
    window.appState.clearSelection();
    EXPECT_TRUE(samePixels(onScreen(), freshlyDrawn()));
}

} // namespace
} // namespace korvel
