#include "canvas/UncoveredScroll.h"

#include <QWidget>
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

} // namespace
} // namespace korvel
