#include "canvas/UncoveredScroll.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>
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
        QRegion tiled;
        qint64 area = 0;
        qint64 uncovered = 0;
        for (const QRect& rect : rects) {
            tiled += rect;
            area += qint64(rect.width()) * rect.height();
            const qint64 dx = std::min(std::abs(c.by.x()), rect.width());
            const qint64 dy = std::min(std::abs(c.by.y()), rect.height());
            uncovered += dx * rect.height() + dy * rect.width() - dx * dy;
        }
        const QString what = QStringLiteral("by %1, %2").arg(c.by.x()).arg(c.by.y());
        EXPECT_EQ(tiled, whole - covered) << qPrintable(what);
        EXPECT_EQ(area, 1000 * 600 - 400 * 60 - 200 * 80 - 180 * 130) << qPrintable(what) << " no pixel twice";
        if (c.uncovers) {
            EXPECT_EQ(uncovered, *c.uncovers) << qPrintable(what);
        }
    }
}

} // namespace
} // namespace korvel
