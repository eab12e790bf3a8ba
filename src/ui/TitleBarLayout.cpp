/*
 * Works out the title bar's rectangles from item sizes alone, without touching a widget. Two
 * helpers give the group widths to both the preferred size and the placement, so the room left in
 * a bar is its width minus the preferred width. Any shortage is taken from the text widths before
 * the first rectangle is made, and the later rectangles are measured from the earlier ones.
 */
#include "ui/TitleBarLayout.h"

#include <algorithm>

namespace korvel {

namespace {

constexpr int kNameSpacing = 8;
constexpr int kActionSpacing = 10;
constexpr int kTrailing = 16;

int nameGroupWidth(int name, int status)
{
    return name + kNameSpacing + TitleBarLayout::dotDiameter + kNameSpacing + status;
}

// With a Share button 70 wide this is 3 * 24 + 70 + 3 * 10 = 172.
int actionGroupWidth(const TitleBarLayout::Sizes& sizes)
{
    return 3 * TitleBarLayout::iconFrame + sizes.share.width() + 3 * kActionSpacing;
}

// An item of `size` at `x` in `group`, centred on its height.
QRect centredAt(const QRect& group, int x, QSize size)
{
    return {QPoint(group.left() + x, group.top() + (group.height() - size.height()) / 2), size};
}

} // namespace

QSize TitleBarLayout::preferredSize(const Sizes& sizes, int spacing)
{
    return {nameGroupWidth(sizes.name.width(), sizes.status.width()) + spacing + actionGroupWidth(sizes) + kTrailing,
            std::max({sizes.name.height(), int(dotDiameter), sizes.status.height(), int(iconFrame),
                      sizes.share.height()})};
}

TitleBarLayout TitleBarLayout::place(const Sizes& sizes, QSize bar, int spacing)
{
    // kTrailing is already taken out through preferredSize(), so nothing below mentions it.
    const int room = bar.width() - preferredSize(sizes, spacing).width();
    const int shortBy = std::max(0, -room);
    const int nameWidth = std::max(0, sizes.name.width() - shortBy);
    // Only what the name could not give up is taken here. With name 100, status 50 and shortBy
    // 120, the name drops to 0, so the status gives the other 20 and keeps 30.
    const int statusWidth = std::max(0, sizes.status.width() - (shortBy - (sizes.name.width() - nameWidth)));
    // The room is shared as the two stretches of a box layout share it: the
    // odd pixel goes to the first.
    const int before = (std::max(0, room) + 1) / 2;
    const int after = std::max(0, room) - before;

    TitleBarLayout at;
    at.nameGroup = QRect(before, 0, nameGroupWidth(nameWidth, statusWidth), bar.height());
    // QRect::right() is the last column inside the rectangle, hence the + 1.
    at.actionGroup = QRect(at.nameGroup.right() + 1 + spacing + after, 0, actionGroupWidth(sizes), bar.height());

    at.name = centredAt(at.nameGroup, 0, {nameWidth, sizes.name.height()});
    at.dot = centredAt(at.nameGroup, nameWidth + kNameSpacing, {dotDiameter, dotDiameter});
    at.status = QRect(at.dot.right() + 1 + kNameSpacing, 0, statusWidth, bar.height());

    const QSize icon(iconFrame, iconFrame);
    at.bell = centredAt(at.actionGroup, 0, icon);
    at.exportIcon = centredAt(at.actionGroup, iconFrame + kActionSpacing, icon);
    at.share = centredAt(at.actionGroup, 2 * (iconFrame + kActionSpacing), sizes.share);
    at.more = centredAt(at.actionGroup, at.share.right() + 1 - at.actionGroup.left() + kActionSpacing, icon);
    return at;
}

} // namespace korvel
