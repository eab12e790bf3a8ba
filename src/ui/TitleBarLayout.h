#pragma once

#include <QRect>
#include <QSize>

namespace korvel {

// Where the title bar's items lie, in the bar's coordinates. The name group
// (the name, or the rename field in its place; the status dot; the status
// text; 8 apart) is centred in the room left of the action group (bell,
// export, Share, more; 10 apart), which ends 16 from the bar's right edge.
// Both groups take the bar's height, each item is centred on it and the
// status text takes all of it.
//
// A bar too narrow for both groups narrows the name, then the status text;
// the action group keeps its size.
struct TitleBarLayout {
    // The sizes of the items that do not have one of their own.
    struct Sizes {
        QSize name;
        QSize status;
        QSize share;
    };

    static constexpr int iconFrame = 24;
    static constexpr int dotDiameter = 7;

    // `spacing` lies between the two groups besides the room they share.
    static TitleBarLayout place(const Sizes& sizes, QSize bar, int spacing);
    // The bar's height and its width without any room between the groups.
    static QSize preferredSize(const Sizes& sizes, int spacing);

    QRect nameGroup;
    QRect name;
    QRect dot;
    QRect status;
    QRect actionGroup;
    QRect bell;
    QRect exportIcon;
    QRect share;
    QRect more;
    bool operator==(const TitleBarLayout&) const = default;
};

} // namespace korvel
