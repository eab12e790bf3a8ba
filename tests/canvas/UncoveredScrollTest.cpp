#include "canvas/UncoveredScroll.h"

#include <QSet>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// A window holding, from bottom to top: a sibling under the target, a panel
// with the target inside it, then over the panel a shown, a hidden and a
// masked sibling; inside the panel one sibling over the target.
struct Stack {
    Stack()
    {
        below->setGeometry(0, 0, 400, 300);
        panel->setGeometry(50, 40, 300, 200);
        target->setGeometry(10, 20, 200, 100);
        inPanel->setGeometry(0, 0, 40, 40);
        over->setGeometry(240, 140, 100, 100);
        hidden->setGeometry(50, 40, 300, 200);
        masked->setGeometry(50, 40, 300, 200);
        masked->setMask(QRegion(100, 60, 10, 10));
        hidden->hide();
        window.show();
    }

    QWidget window;
    QWidget* below = new QWidget(&window);
    QWidget* panel = new QWidget(&window);
    QWidget* target = new QWidget(panel);
    QWidget* inPanel = new QWidget(panel);
    QWidget* over = new QWidget(&window);
    QWidget* hidden = new QWidget(&window);
    QWidget* masked = new QWidget(&window);
};

TEST(UncoveredScrollTest, CoveredPartIsWhatVisibleWidgetsAboveCover)
{
    Stack s;
    // In the target's coordinates: the panel's sibling at the panel's origin,
    // the window's sibling over the target's lower right corner, and the
    // masked sibling by its mask only.
    const QRegion expected = QRegion(0, 0, 30, 20) + QRegion(180, 80, 20, 20) + QRegion(90, 40, 10, 10);
    EXPECT_EQ(UncoveredScroll::coveredPart(*s.target), expected);
    // An opaque child of a widget above hides what lies under it; a
    // translucent one does not.
    auto* opaque = new QWidget(s.over);
    opaque->setGeometry(0, 0, 10, 10);
    opaque->setAttribute(Qt::WA_OpaquePaintEvent);
    auto* translucent = new QWidget(s.over);
    translucent->setGeometry(10, 10, 10, 10);
    opaque->show();
    translucent->show();
    EXPECT_EQ(UncoveredScroll::showingPart(*s.target), expected - QRegion(180, 80, 10, 10));

    s.over->hide();
    s.inPanel->lower();
    EXPECT_EQ(UncoveredScroll::coveredPart(*s.target), QRegion(90, 40, 10, 10));
}

// The pixels that moving each rectangle by `by` on its own uncovers in it.
qint64 uncoveredBy(const QList<QRect>& rects, QPoint by)
{
    qint64 sum = 0;
    for (const QRect& rect : rects) {
        const qint64 dx = std::min(std::abs(by.x()), rect.width());
        const qint64 dy = std::min(std::abs(by.y()), rect.height());
        sum += dx * rect.height() + dy * rect.width() - dx * dy;
    }
    return sum;
}

// What the rectangles cover, and their areas added up: the two agree when
// no pixel lies in two of them.
std::pair<QRegion, qint64> tiling(const QList<QRect>& rects)
{
    QRegion tiled;
    qint64 area = 0;
    for (const QRect& rect : rects) {
        tiled += rect;
        area += qint64(rect.width()) * rect.height();
    }
    return {tiled, area};
}

QRegion transposed(const QRegion& region)
{
    QRegion out;
    for (const QRect& r : region)
        out += QRect(r.y(), r.x(), r.height(), r.width());
    return out;
}

// The rectangles a pan moves one by one make up exactly what is uncovered, and
// they are cut along the move: a move along one axis cuts only across the
// other, so it uncovers no more than its strips at the widget's edges and
// beside what covers it.
TEST(UncoveredScrollTest, ScrollRectsTileWhatIsUncoveredCutAlongTheMove)
{
    const QRegion whole(0, 0, 1000, 600);
    // A bar across the top middle, a card at the bottom left, one at the
    // bottom right: the floating bars' layout.
    const QRegion covered = QRegion(300, 10, 400, 60) + QRegion(20, 500, 200, 80) + QRegion(800, 450, 180, 130);
    struct Case {
        QPoint by;
        // For a move along one axis, the pixels it uncovers: the strip at
        // the widget's edge and one beside each covered rectangle.
        std::optional<qint64> uncovers;
    };
    const Case cases[] = {
        {{0, 7}, 7 * (1000 + 400 + 200 + 180)},
        {{-9, 0}, 9 * (600 + 60 + 80 + 130)},
        {{9, 4}, std::nullopt},
    };
    for (const Case& c : cases) {
        const QList<QRect> rects = UncoveredScroll::scrollRects(whole, covered, c.by);
        const auto [tiled, area] = tiling(rects);
        const QString what = QStringLiteral("by %1, %2").arg(c.by.x()).arg(c.by.y());
        EXPECT_EQ(tiled, whole - covered) << qPrintable(what);
        EXPECT_EQ(area, 1000 * 600 - 400 * 60 - 200 * 80 - 180 * 130) << qPrintable(what) << " no pixel twice";
        if (c.uncovers) {
            EXPECT_EQ(uncoveredBy(rects, c.by), *c.uncovers) << qPrintable(what);
        }
    }
}

// A move along both axes cuts every corner of what covers the widget along
// the edge whose strip it uncovers less, so the strips it paints again lie
// at the window's edges and beside the covers, not across the whole width
// or height as a cut in rows or in columns leaves them.
TEST(UncoveredScrollTest, ADiagonalMoveCutsEachCornerAlongItsCheaperEdge)
{
    const QRegion whole(0, 0, 1000, 600);
    // A bar 10 rows below the top edge: its upper corners are cut upwards
    // (10 rows), its lower ones sideways to the edges (300 columns), where
    // cutting down would cross 530 rows.
    const QList<QRect> underBar = UncoveredScroll::scrollRects(whole, QRegion(300, 10, 400, 60), {9, 4});
    EXPECT_EQ(QSet<QRect>(underBar.begin(), underBar.end()),
              (QSet<QRect>{{0, 0, 300, 70}, {300, 0, 400, 10}, {700, 0, 300, 70}, {0, 70, 1000, 530}}));

    // The floating bars' layout: title groups, a toolbar under them with
    // its shadow, bottom cards.
    const QRegion bars = QRegion(700, 8, 200, 26) + QRegion(1500, 8, 400, 26) + QRegion(560, 40, 800, 84)
        + QRegion(16, 902, 400, 173) + QRegion(1720, 880, 190, 195);
    const QRegion screen(0, 0, 1920, 1080);
    for (const QPoint by : {QPoint(9, 4), QPoint(-8, -4), QPoint(3, -25), QPoint(-40, 2)}) {
        const QList<QRect> rects = UncoveredScroll::scrollRects(screen, bars, by);
        const auto [tiled, area] = tiling(rects);
        const QString what = QStringLiteral("by %1, %2").arg(by.x()).arg(by.y());
        EXPECT_EQ(tiled, screen - bars) << qPrintable(what);
        EXPECT_EQ(area, 1920 * 1080 - 200 * 26 - 400 * 26 - 800 * 84 - 400 * 173 - 190 * 195) << qPrintable(what);
        // The cuts in rows and in columns.
        const QRegion rows = screen - bars;
        EXPECT_LT(uncoveredBy(rects, by), uncoveredBy(QList<QRect>(rows.begin(), rows.end()), by)) << qPrintable(what);
        QList<QRect> inColumns;
        for (const QRect& r : transposed(screen) - transposed(bars))
            inColumns.append(QRect(r.y(), r.x(), r.height(), r.width()));
        EXPECT_LT(uncoveredBy(rects, by), uncoveredBy(inColumns, by)) << qPrintable(what);
    }
}

} // namespace
} // namespace korvel
