/*
 * Drives the bars, cards and canvas of a shown canvas screen and checks what reaches the model
 * behind them. Each test builds its own CanvasScreenWindow, so no state passes from one test to
 * the next. Input takes one of two paths: a click sent straight to a button, which tests what the
 * button does, or a pointer event sent to the window, which also tests which widget lies under the
 * point. Outcomes are read back from AppState and Scene, from widget state, or from painted pixels
 * and regions; the painted ones need the pending events processed first.
 */
#include "CanvasScreenWindow.h"
#include "PaintedRegion.h"

#include "ui/BottomBar.h"
#include "ui/IconButton.h"
#include "ui/Icons.h"
#include "ui/MinimapPanel.h"
#include "ui/TitleBar.h"
#include "ui/Toolbar.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::CanvasScreenWindow;

// One click on a zoom button: the zoom before it, the direction and the zoom after it. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct ZoomCase {
    const char* name;
    double zoom;
    bool in;
    double expected;
};

class ZoomButtonTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomButtonTest, StepsATenthWithinTheLimitsAndKeepsTheScroll)
{
    const ZoomCase c = GetParam();
    CanvasScreenWindow w;
    // A scroll that is not zero, so that a zoom step which reset or shifted it would be noticed.
    w.appState.setScrollOffset({12, -7});
    BottomBar& bar = *w.screen.bottomBar();
    MinimapPanel& panel = *w.screen.minimapPanel();
    // The bottom bar and the minimap panel share the steps.
    for (IconButton* button : {c.in ? bar.zoomInButton() : bar.zoomOutButton(),
                               c.in ? panel.zoomInButton() : panel.zoomOutButton()}) {
        // Set again for each button, as the first click has already moved the zoom: from 1, the
        // second button would otherwise step from 1.1 to 1.2.
        w.appState.setZoom(c.zoom);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(w.appState.zoom(), c.expected);
        EXPECT_EQ(w.appState.scrollOffset(), QPointF(12, -7));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomButtonTest,
    ::testing::Values(ZoomCase{"inToTheTop", 4.95, true, 5}, ZoomCase{"inAtTheTop", 5, true, 5},
        ZoomCase{"in", 1, true, 1.1}, ZoomCase{"outToTheBottom", 0.15, false, 0.1},
        ZoomCase{"outAtTheBottom", 0.1, false, 0.1}, ZoomCase{"out", 2, false, 1.9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BottomBarTest, PercentageIsTruncatedNeverRounded)
{
    CanvasScreenWindow w;
    const QLabel& label = *w.screen.bottomBar()->percentageLabel();
    // Values just below a whole percentage tell truncating from rounding. As a double, 0.29 * 100
    // is slightly less than 29, so the label reads 28%; rounding would give 29%, and likewise 90%
    // and 100% for the two cases before it.
    const std::pair<double, const char*> cases[] = {{1.0, "100%"}, {0.8999999999999999, "89%"},
        {0.9999999999999999, "99%"}, {0.29, "28%"}, {0.1, "10%"}, {5, "500%"}};
    for (const auto& [zoom, text] : cases) {
        w.appState.setZoom(zoom);
        EXPECT_EQ(label.text(), text) << zoom;
    }
}

// Goes once round the history, from an empty scene to one shape, back and forward again, and
// checks at the stops that the buttons agree with what can be undone or redone.
TEST(BottomBarTest, UndoAndRedoFollowTheFlagsAndRunTheHistory)
{
    CanvasScreenWindow w;
    BottomBar& bar = *w.screen.bottomBar();
    EXPECT_FALSE(bar.undoButton()->isEnabled());
    EXPECT_FALSE(bar.redoButton()->isEnabled());
    // Disabled, a press changes nothing.
    QTest::mouseClick(bar.undoButton(), Qt::LeftButton);
    EXPECT_FALSE(w.appState.canUndo());

    w.scene.addElement(KorvelElement::newRectangle({0, 0}, {40, 30}));
    // The fake clock stands still unless moved, so this gives the step a later time than the
    // capture made when the window was built.
    w.clock.advance(1);
    w.appState.recordUndoStep(w.scene, w.history);
    EXPECT_TRUE(bar.undoButton()->isEnabled());

    QTest::mouseClick(bar.undoButton(), Qt::LeftButton);
    // Counts only elements not deleted, so the check holds whether undo removes the shape or just
    // marks it as deleted.
    EXPECT_TRUE(w.scene.nonDeletedElements().isEmpty());
    EXPECT_FALSE(bar.undoButton()->isEnabled());
    EXPECT_TRUE(bar.redoButton()->isEnabled());

    QTest::mouseClick(bar.redoButton(), Qt::LeftButton);
    EXPECT_EQ(w.scene.nonDeletedElements().size(), 1);
    EXPECT_TRUE(w.appState.canUndo());
    EXPECT_FALSE(w.appState.canRedo());

    // Whoever sets a flag, the button follows.
    w.appState.setCanRedo(true);
    // The redo above left nothing to redo and the flag was set by hand, so the button can only
    // have taken its state from the flag.
    EXPECT_TRUE(bar.redoButton()->isEnabled());
}

TEST(ToolbarTest, ButtonsSetTheToolAndTheActiveOneNotifiesNobody)
{
    CanvasScreenWindow w;
    Toolbar& toolbar = *w.screen.toolbar();
    QList<ToolType> order;
    for (const auto& [tool, icon] : Toolbar::tools()) {
        order.append(tool);
        EXPECT_FALSE(Icons::named(icon, Color::themeTextPrimary()).isNull()) << icon.toStdString();
    }
    // The toolbar must offer the same tools in the same order as allToolTypes(), which also
    // ensures that the loops below find a button for each tool.
    EXPECT_EQ(order, allToolTypes());

    QSignalSpy changed(&w.appState, &AppState::activeToolChanged);
    for (ToolType tool : allToolTypes()) {
        // Cleared before each click, so that the count belongs to that click alone. Expecting one
        // signal also relies on the tool not being active yet, so the first tool in the list must
        // differ from the one a new AppState starts with.
        changed.clear();
        QTest::mouseClick(toolbar.button(tool), Qt::LeftButton);
        EXPECT_EQ(w.appState.activeTool(), tool);
        EXPECT_EQ(changed.size(), 1);
        for (ToolType other : allToolTypes())
            EXPECT_EQ(toolbar.button(other)->isHighlighted(), other == tool);
        changed.clear();
        QTest::mouseClick(toolbar.button(tool), Qt::LeftButton);
        EXPECT_EQ(changed.size(), 0) << rawValue(tool).toStdString();
    }
    // The hand is one tool in both bars.
    QTest::mouseClick(w.screen.bottomBar()->handButton(), Qt::LeftButton);
    EXPECT_EQ(w.appState.activeTool(), ToolType::hand);
    EXPECT_TRUE(toolbar.button(ToolType::hand)->isHighlighted());
}

TEST(ToolbarTest, TextToDiagramOpensThePromptAndHighlightsTheWand)
{
    CanvasScreenWindow w;
    Toolbar& toolbar = *w.screen.toolbar();
    // An assertion that ends the test, because first() must not be called on an empty list.
    ASSERT_EQ(toolbar.aiMenu()->actions().size(), 1);
    QAction* item = toolbar.aiMenu()->actions().first();
    EXPECT_EQ(item->text(), "Text to Diagram");
    // Triggers the action itself, so the menu need not be opened, which could block the test in
    // its own event loop.
    item->trigger();
    EXPECT_TRUE(w.appState.showAIPrompt());
    EXPECT_TRUE(toolbar.aiButton()->isHighlighted());
    w.appState.setShowAIPrompt(false);
    EXPECT_FALSE(toolbar.aiButton()->isHighlighted());
}

// Pins the layout at a size other than the default one, so positions that merely suit 1100 by 700
// fail here.
TEST(CanvasScreenTest, BarsSitAtTheirEdgesInsideTheScreen)
{
    CanvasScreenWindow w({900, 640});
    const QRect screen = w.screen.rect();
    const QRect title = w.screen.titleBar()->geometry();
    const QRect toolbar = w.screen.toolbar()->geometry();
    const QRect bottom = w.screen.bottomBar()->geometry();
    const QRect minimap = w.screen.minimapPanel()->geometry();
    EXPECT_EQ(title.top(), 8);
    // QRect::bottom() is the last row inside the rectangle, top + height - 1. Adding 1 gives the
    // first row below the title bar, and 10 is the gap.
    EXPECT_EQ(toolbar.top(), title.bottom() + 1 + 10);
    // A centre is rounded to whole pixels, so widths of different parity can put the two centres
    // one pixel apart.
    EXPECT_NEAR(toolbar.center().x(), screen.center().x(), 1);
    EXPECT_EQ(bottom.topLeft().x(), 16);
    EXPECT_EQ(bottom.bottom(), screen.bottom() - 16);
    EXPECT_EQ(minimap.width(), 180);
    EXPECT_EQ(minimap.right(), screen.right() - 16);
    EXPECT_EQ(minimap.bottom(), bottom.bottom());
    // The canvas fills the whole screen and the bars lie over it, which is why window points can
    // be used as canvas points in these tests.
    EXPECT_EQ(w.screen.canvas()->geometry(), screen);
}

TEST(CanvasScreenTest, ThePointerReachesTheCanvasBesideAndUnderTheBars)
{
    CanvasScreenWindow w;
    w.appState.setActiveTool(ToolType::rectangle);
    const QRect title = w.screen.titleBar()->geometry();
    const QRect toolbar = w.screen.toolbar()->geometry();
    // In the title bar's row left of its name, and just under the toolbar's
    // card where its shadow lies.
    const QPoint from(title.left() + 30, title.center().y());
    const QPoint to(toolbar.left() + 20, toolbar.bottom() + 6);
    ASSERT_TRUE(title.contains(from));
    // The point is inside the title bar's rectangle, yet childAt() must find the canvas there. If
    // it did not, the drag below would fail for a reason that has nothing to do with drawing.
    ASSERT_EQ(w.screen.childAt(from), w.screen.canvas());
    ASSERT_EQ(w.screen.childAt(to), w.screen.canvas());

    w.windowMouse(QEvent::MouseButtonPress, from);
    w.windowMouse(QEvent::MouseMove, (from + to) / 2);
    w.windowMouse(QEvent::MouseMove, to);
    w.windowMouse(QEvent::MouseButtonRelease, to);

    ASSERT_EQ(w.scene.elements().size(), 1);
    const KorvelElement& drawn = w.scene.elements().first();
    EXPECT_EQ(drawn.type, ElementType::rectangle);
    // The shape has to start exactly where the button went down, not at the first move, so the
    // press itself must have reached the canvas.
    const QPointF start = w.screen.canvas()->screenToWorld(from);
    EXPECT_DOUBLE_EQ(drawn.x, start.x());
    EXPECT_DOUBLE_EQ(drawn.y, start.y());

    // Over a bar the pointer reaches the bar.
    const QPoint ellipse = w.screen.toolbar()->button(ToolType::ellipse)->geometry().center() + toolbar.topLeft();
    w.windowMouse(QEvent::MouseButtonPress, ellipse);
    w.windowMouse(QEvent::MouseButtonRelease, ellipse);
    EXPECT_EQ(w.appState.activeTool(), ToolType::ellipse);
    // Still one shape: the press on the button did not also start a drawing on the canvas beneath.
    EXPECT_EQ(w.scene.elements().size(), 1);
}

// A card's antialiased corners are painted by the canvas beneath, yet a
// press there stays with the card, as anywhere in its rectangle; just
// outside the rectangle the canvas takes it.
TEST(CanvasScreenTest, PressesOnACardsCornersStayWithTheCard)
{
    CanvasScreenWindow w;
    // Drags from the given point to the middle of the window and tells whether that drew a shape,
    // which happens only if the canvas took the press. The tool is chosen anew on each call, since
    // an earlier drag or a pressed button may have changed it, and shapes are counted against the
    // number before, since they pile up.
    const auto drawFrom = [&](QPoint from) {
        w.appState.setActiveTool(ToolType::rectangle);
        const qsizetype before = w.scene.elements().size();
        const QPoint to = w.screen.rect().center();
        w.windowMouse(QEvent::MouseButtonPress, from);
        w.windowMouse(QEvent::MouseMove, (from + to) / 2);
        w.windowMouse(QEvent::MouseMove, to);
        w.windowMouse(QEvent::MouseButtonRelease, to);
        return w.scene.elements().size() > before;
    };
    // The list's type is spelled out because the three pointers have different types, from which a
    // plain braced list could not deduce one.
    for (QWidget* card : std::initializer_list<QWidget*>{w.screen.toolbar(), w.screen.bottomBar(), w.screen.minimapPanel()}) {
        const QRect r = card->geometry();
        // QRect's corners are its outermost pixels, still inside it. The last point lies a little
        // further in, where the rounding still cuts the card away.
        const QPoint corners[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.topLeft() + QPoint(3, 2)};
        for (const QPoint corner : corners) {
            // The mask is in the card's own coordinates, hence the subtraction. A point within the
            // mask would belong to the card anyway and prove nothing about its corners.
            ASSERT_FALSE(card->mask().contains(corner - r.topLeft())) << corner.x() << ", " << corner.y();
            EXPECT_FALSE(drawFrom(corner)) << card->metaObject()->className() << " at " << corner.x() << ", " << corner.y();
        }
        EXPECT_TRUE(drawFrom(r.topLeft() - QPoint(1, 0))) << card->metaObject()->className();
    }
}

// A card shows its widgets only within its mask: all of them, hover and
// active circles included, lie inside it.
TEST(CanvasScreenTest, TheCardsWidgetsLieWithinTheirMask)
{
    CanvasScreenWindow w;
    for (QWidget* card : std::initializer_list<QWidget*>{w.screen.toolbar(), w.screen.bottomBar(), w.screen.minimapPanel()})
        for (QWidget* child : card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A child that is a window of its own, such as a popup menu, is not placed in the
            // card's coordinates, so the mask says nothing about it.
            if (!child->isWindow()) {
                EXPECT_TRUE((QRegion(child->geometry()) - card->mask()).isEmpty())
                    << card->metaObject()->className() << " " << child->metaObject()->className();
            }
        }
}

// The canvas shows the shadow and the rim of each shown card and none of a
// hidden one.
TEST(CanvasScreenTest, TheCanvasShowsTheShadowsOfTheShownCardsOnly)
{
    CanvasScreenWindow w;
    QWidget& card = *w.screen.toolbar();
    // Just under the card, where its shadow falls, and far from every card.
    const QPoint under(card.geometry().center().x(), card.geometry().bottom() + 4);
    const QPoint clear = w.screen.rect().center();
    // Lets the pending layout and painting finish before reading the window's pixels; without that
    // the image could still show the state before a hide or show.
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return w.screen.screen()->grabWindow(w.screen.winId()).toImage();
    };
    const auto darker = [](QRgb a, QRgb b) { return qGray(a) < qGray(b); };

    // Each card's shadow and rim, and the title bar's items.
    QImage image = shown();
    EXPECT_EQ(w.screen.canvas()->shadows().size(), 2 * 3 + 1);
    EXPECT_TRUE(darker(image.pixel(under), image.pixel(clear)));
    card.hide();
    image = shown();
    EXPECT_EQ(w.screen.canvas()->shadows().size(), 2 * 2 + 1);
    // Exact equality works because CanvasScreenWindow turns the grid off and the scene is empty,
    // so the bare canvas has the same colour at both points.
    EXPECT_EQ(image.pixel(under), image.pixel(clear));
    card.show();
    image = shown();
    EXPECT_EQ(w.screen.canvas()->shadows().size(), 2 * 3 + 1);
    EXPECT_TRUE(darker(image.pixel(under), image.pixel(clear)));
}

// A change of one element paints the canvas only around it (and under the
// minimap, which shows the change), so the bars away from it are not painted
// again.
TEST(CanvasScreenTest, AChangeOfOneElementRepaintsNoBarAwayFromIt)
{
    CanvasScreenWindow w;
    KorvelElement shape = KorvelElement::make(ElementType::rectangle, 500, 300, 80, 60);
    shape.id = "A";
    w.scene.setElements({shape});
    QCoreApplication::processEvents();
    // The watchers are set up only after the first painting of the shape has been processed, so
    // they record just what the change causes.
    test::PaintedRegion canvas(*w.screen.canvas());
    test::PaintedRegion title(*w.screen.titleBar());
    test::PaintedRegion toolbar(*w.screen.toolbar());
    test::PaintedRegion bottom(*w.screen.bottomBar());

    w.scene.mutateElement(0, [](KorvelElement& e) { e.x += 10; });
    QCoreApplication::processEvents();

    // Covers the old and the new place together: the shape is 80 wide and moves by 10, so 90 by 60
    // from its old corner. The check below trims two pixels from each side to leave room for
    // rounding.
    const QRect moved(w.screen.canvas()->worldToScreen({500, 300}).toPoint(), QSize(90, 60));
    EXPECT_TRUE(canvas.region.contains(moved.adjusted(2, 2, -2, -2)));
    EXPECT_FALSE(canvas.region.intersects(w.screen.toolbar()->geometry()));
    EXPECT_FALSE(canvas.region.intersects(w.screen.bottomBar()->geometry()));
    EXPECT_EQ(title.paints + toolbar.paints + bottom.paints, 0);
}

} // namespace
} // namespace korvel
