#include "CanvasScreenWindow.h"
#include "CardWidgets.h"
#include "ImageDifference.h"
#include "PaintedRegion.h"

#include "ui/BottomBar.h"
#include "ui/CardShadow.h"
#include "ui/MinimapPanel.h"
#include "ui/MinimapView.h"
#include "ui/TitleBar.h"
#include "ui/Toolbar.h"

#include <QBackingStore>
#include <QPainter>

#include <QScreen>
#include <gtest/gtest.h>

#include <functional>

namespace korvel {
namespace {

// Rows of shapes wider and taller than the screen, so that every bar lies
// over some of them.
QList<KorvelElement> shapesEverywhere()
{
    QList<KorvelElement> shapes;
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 16; ++column) {
            const ElementType type = (row + column) % 3 ? ElementType::rectangle : ElementType::ellipse;
            KorvelElement e = KorvelElement::make(type, column * 100 - 150, row * 90 - 120, 70, 55);
            e.id = QStringLiteral("S%1-%2").arg(row).arg(column);
            shapes.append(e);
        }
    return shapes;
}

class CanvasScreenRepaintTest : public ::testing::Test {
protected:
    CanvasScreenRepaintTest()
    {
        w.appState.setGridEnabled(true);
        w.scene.setElements(shapesEverywhere());
        onScreen();
    }
    QImage onScreen()
    {
        QCoreApplication::processEvents();
        return w.screen.screen()->grabWindow(w.screen.winId()).toImage();
    }
    // The window after the pressed pointer moved by `step` from `at`.
    QImage pointerStep(QPoint& at, QPoint step)
    {
        at += step;
        w.windowMouse(QEvent::MouseMove, at);
        return onScreen();
    }
    static QString stepName(QPoint step) { return QStringLiteral("step %1, %2").arg(step.x()).arg(step.y()); }
    // The window after everything in it was painted again.
    QImage repaintedWhole()
    {
        w.screen.update();
        for (QWidget* child : w.screen.findChildren<QWidget*>())
            child->update();
        return onScreen();
    }

    test::CanvasScreenWindow w{{1400, 900}};
};

// A pan moves the canvas's pixels where no bar lies over them (a pixel set
// by hand in the middle of the window travels with each step) and paints
// again what it uncovers and what lies under the bars; the window then
// shows what painting it all again shows, bars and shadows included.
TEST_F(CanvasScreenRepaintTest, PanStepsUnderTheBarsShowWhatAFullRedrawShows)
{
    CanvasView& canvas = *w.screen.canvas();
    const QPoint middle = canvas.mapTo(&w.screen, canvas.rect().center());
    const QRgb marker = qRgb(1, 254, 3);
    w.appState.setActiveTool(ToolType::hand);
    QPoint at(700, 450);
    w.windowMouse(QEvent::MouseButtonPress, at);
    for (const QPoint step : {QPoint(17, 0), QPoint(0, -9), QPoint(-31, 12), QPoint(4, -7)}) {
        test::PaintedRegion painted(canvas);
        static_cast<QImage*>(w.screen.backingStore()->paintDevice())->setPixel(middle, marker);
        at += step;
        w.windowMouse(QEvent::MouseMove, at);
        QImage shown = onScreen();
        const QString what = QStringLiteral("step %1, %2").arg(step.x()).arg(step.y());
        EXPECT_GT(painted.paints, 0) << qPrintable(what);
        EXPECT_EQ(shown.pixel(middle + step), marker) << qPrintable(what);
        // The marker does not belong to the picture.
        const QImage expected = repaintedWhole();
        shown.setPixel(middle + step, expected.pixel(middle + step));
        EXPECT_EQ(test::largestChannelDifference(shown, expected), 0) << qPrintable(what);
    }
    w.windowMouse(QEvent::MouseButtonRelease, at);
}

// After pan steps the shadows and rims stay under their cards: the window
// looks like the canvas without the cards, each card's whole shadow laid
// over it and the card over that.
TEST_F(CanvasScreenRepaintTest, ShadowsStayUnderTheCardsWhileTheCanvasPans)
{
    CanvasView& canvas = *w.screen.canvas();
    w.appState.setActiveTool(ToolType::hand);
    QPoint at(700, 450);
    w.windowMouse(QEvent::MouseButtonPress, at);
    for (const QPoint step : {QPoint(17, 0), QPoint(0, -9), QPoint(-31, 12), QPoint(4, -7)}) {
        at += step;
        w.windowMouse(QEvent::MouseMove, at);
        onScreen();
    }
    w.windowMouse(QEvent::MouseButtonRelease, at);
    const QImage shown = onScreen();

    const QList<FloatingCard*> cards{w.screen.toolbar(), w.screen.bottomBar(), w.screen.minimapPanel()};
    // Each card's shadow, then each card's rim, then the title bar's items,
    // which stay.
    const QList<CanvasView::Shadow> shadows = canvas.shadows().mid(0, 2 * cards.size());
    ASSERT_EQ(canvas.shadows().size(), 2 * cards.size() + 1);
    for (FloatingCard* card : cards)
        card->hide();
    EXPECT_EQ(canvas.shadows().size(), 1);
    QImage expected = onScreen().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (FloatingCard* card : cards)
        card->show();
    {
        QPainter painter(&expected);
        for (const CanvasView::Shadow& shadow : shadows)
            painter.drawImage(shadow.at, shadow.picture);
        for (FloatingCard* card : cards)
            test::paintCardWidgets(painter, *card);
    }
    // The card's kept body rounds its antialiased edge pixels to 8 bits once
    // more before it is laid over the canvas: two levels at most.
    EXPECT_LE(test::largestChannelDifference(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected), 2);
}

// The minimap lays its pixels straight into the window's: after pan steps,
// each of which paints it again, they are those its painting through the
// painter gives (into an image whose pixels it cannot reach).
TEST_F(CanvasScreenRepaintTest, TheMinimapShowsWhatItsPaintingThroughThePainterGives)
{
    QWidget& minimap = *w.screen.minimapPanel()->minimap();
    w.appState.setActiveTool(ToolType::hand);
    QPoint at(700, 450);
    w.windowMouse(QEvent::MouseButtonPress, at);
    for (const QPoint step : {QPoint(40, 0), QPoint(0, -90), QPoint(-310, 120)}) {
        test::PaintedRegion painted(minimap);
        const QImage shown = pointerStep(at, step);
        const QString what = stepName(step);
        EXPECT_GT(painted.paints, 0) << qPrintable(what);
        QImage expected(minimap.size(), QImage::Format_ARGB32);
        expected.fill(Qt::red);
        minimap.render(&expected);
        const QImage inWindow
            = shown.copy(QRect(minimap.mapTo(&w.screen, QPoint(0, 0)), minimap.size())).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(test::largestChannelDifference(inWindow, expected), 0) << qPrintable(what);
    }
    w.windowMouse(QEvent::MouseButtonRelease, at);
}

// The canvas lays the title bar's items over its own pixels as it paints
// them: after pan steps and after the items change, the window shows the
// canvas as it shows without the bar, with the bar's items laid over it by
// the painter.
TEST_F(CanvasScreenRepaintTest, TheTitleBarLiesOverTheCanvasAsThePainterLaysIt)
{
    QWidget& bar = *w.screen.titleBar();
    const QRect place(bar.mapTo(&w.screen, QPoint(0, 0)), bar.size());
    const auto expectBarOver = [&](const QImage& window, const QString& what) {
        const QImage shown = window.copy(place);
        // Into pixels the bar cannot reach, so that the painter lays them.
        QImage items(bar.size(), QImage::Format_ARGB32);
        items.fill(Qt::transparent);
        // A masked widget renders the mask's bounds at the offset given.
        bar.render(&items, bar.mask().boundingRect().topLeft(), QRegion(), QWidget::DrawChildren);
        bar.hide();
        QImage expected = onScreen().copy(place);
        bar.show();
        QPainter(&expected).drawImage(QPointF(0, 0), items);
        EXPECT_EQ(test::largestChannelDifference(shown, expected), 0) << qPrintable(what);
    };
    w.appState.setActiveTool(ToolType::hand);
    QPoint at(700, 450);
    w.windowMouse(QEvent::MouseButtonPress, at);
    for (const QPoint step : {QPoint(40, 0), QPoint(0, -90), QPoint(-310, 120)})
        expectBarOver(pointerStep(at, step), stepName(step));
    w.windowMouse(QEvent::MouseButtonRelease, at);
    w.appState.setCustomDocumentName(QStringLiteral("A much longer name for the drawing"));
    expectBarOver(onScreen(), QStringLiteral("renamed"));
    w.appState.setHasUnsavedChanges(true);
    expectBarOver(onScreen(), QStringLiteral("unsaved"));
}

// In a grab the bar paints its items itself and the canvas leaves them out,
// so they are laid once, as in the window.
TEST_F(CanvasScreenRepaintTest, AGrabShowsTheTitleBarAsTheWindowDoes)
{
    QWidget& bar = *w.screen.titleBar();
    const QRect place(bar.mapTo(&w.screen, QPoint(0, 0)), bar.size());
    const QImage window = onScreen().copy(place);
    const QImage grabbed = w.screen.grab().toImage().copy(place);
    EXPECT_EQ(test::largestChannelDifference(window, grabbed), 0);
}

// Zoomed out, the view reaches past the drawing, so each pan step moves the
// minimap's bounds: it paints again the boxes' old and new places and the
// outline, not its margin, and the window then shows what painting it all
// again shows.
TEST_F(CanvasScreenRepaintTest, APanThatMovesTheBoundsRepaintsOnlyTheBoxesAndOutlineInTheMinimap)
{
    MinimapView& minimap = *w.screen.minimapPanel()->minimap();
    w.appState.setZoom(0.4);
    onScreen();
    w.appState.setActiveTool(ToolType::hand);
    QPoint at(700, 450);
    w.windowMouse(QEvent::MouseButtonPress, at);
    const qint64 whole = qint64(minimap.width()) * minimap.height();
    for (const QPoint step : {QPoint(13, 5), QPoint(300, 200), QPoint(-250, -150)}) {
        const std::optional<QRectF> before = minimap.bounds();
        test::PaintedRegion painted(minimap);
        const QImage shown = pointerStep(at, step);
        const QString what = stepName(step);
        EXPECT_NE(minimap.bounds(), before) << qPrintable(what);
        EXPECT_GT(painted.paints, 0) << qPrintable(what);
        EXPECT_LT(painted.area(), whole * 3 / 4) << qPrintable(what);
        EXPECT_EQ(test::largestChannelDifference(shown, repaintedWhole()), 0) << qPrintable(what);
    }
    w.windowMouse(QEvent::MouseButtonRelease, at);
}

// The minimap composes what a pan step repaints as the window's repaint
// starts; a frame that also repaints what an edit of the drawing changed
// there, or all of it, shows what painting everything again shows.
TEST_F(CanvasScreenRepaintTest, APanStepWithAnEditInTheSameFrameShowsTheMinimapAsAFullRepaint)
{
    struct Edit {
        const char* name;
        std::function<void(Scene&)> apply;
    };
    const Edit edits[] = {
        {"a shape moved in place", [](Scene& scene) { scene.mutateElement(40, [](KorvelElement& e) { e.x += 37; }); }},
        {"a shape added far out",
         [](Scene& scene) { scene.addElement(KorvelElement::make(ElementType::rectangle, 2600, 1900, 80, 60)); }},
        {"nothing", [](Scene&) {}},
    };
    // Zoomed out, each step moves the bounds and so the boxes; at full
    // size the steps keep them and repaint only the outline.
    for (const double zoom : {0.4, 1.0}) {
        w.scene.setElements(shapesEverywhere());
        w.appState.setZoom(zoom);
        w.appState.setScrollOffset({0, 0});
        onScreen();
        w.appState.setActiveTool(ToolType::hand);
        QPoint at(700, 450);
        w.windowMouse(QEvent::MouseButtonPress, at);
        for (const Edit& edit : edits) {
            edit.apply(w.scene);
            const QImage shown = pointerStep(at, QPoint(-11, -6));
            EXPECT_EQ(test::largestChannelDifference(shown, repaintedWhole()), 0) << zoom << ", " << edit.name;
        }
        w.windowMouse(QEvent::MouseButtonRelease, at);
    }
}

// Dragging one shape paints the minimap again only around its box there;
// the window then shows what painting it all again shows.
TEST_F(CanvasScreenRepaintTest, ADragStepRepaintsOnlyTheMovedBoxInTheMinimap)
{
    CanvasView& canvas = *w.screen.canvas();
    QWidget& minimap = *w.screen.minimapPanel()->minimap();
    const KorvelElement& shape = w.scene.elements()[5 * 16 + 7];
    QPoint at = canvas.worldToScreen({shape.x + shape.width / 2, shape.y + shape.height / 2}).toPoint();
    w.appState.setActiveTool(ToolType::select);
    w.windowMouse(QEvent::MouseButtonPress, at);
    onScreen();
    const qint64 whole = qint64(minimap.width()) * minimap.height();
    for (const QPoint step : {QPoint(13, 5), QPoint(-40, 22), QPoint(90, -60)}) {
        test::PaintedRegion painted(minimap);
        const QImage shown = pointerStep(at, step);
        const QString what = stepName(step);
        EXPECT_GT(painted.paints, 0) << qPrintable(what);
        EXPECT_LT(painted.area(), whole / 4) << qPrintable(what);
        EXPECT_EQ(test::largestChannelDifference(shown, repaintedWhole()), 0) << qPrintable(what);
    }
    w.windowMouse(QEvent::MouseButtonRelease, at);
}

} // namespace
} // namespace korvel
