#pragma once

#include "ui/TitleBar.h"

#include <QTest>
#include <QWindow>

namespace korvel::test {

// Where the title bar's item lies in its window.
inline QPoint itemCentreInWindow(const TitleBar& bar, TitleBar::Item item)
{
    return bar.mapTo(bar.window(), bar.itemRect(item).center());
}

// A left click on the title bar's item, given to its shown window, which
// hands it to whatever lies under the item's centre, as a real pointer's.
inline void clickItem(const TitleBar& bar, TitleBar::Item item)
{
    QTest::mouseClick(bar.window()->windowHandle(), Qt::LeftButton, {}, itemCentreInWindow(bar, item));
}

} // namespace korvel::test
