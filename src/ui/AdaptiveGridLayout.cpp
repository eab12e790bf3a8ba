/*
 * Lays items out in a grid whose column count follows the width. Measuring and placing share
 * arrange(): heightForWidth() runs it without moving anything, and setGeometry() runs it again to
 * place the items, so the height promised and the height used come from the same arithmetic. No
 * sizes are kept between passes; each one asks the items for their hints again.
 */
#include "ui/AdaptiveGridLayout.h"

#include <QWidget>
#include <algorithm>

namespace korvel {

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing, QWidget* parent)
    : QLayout(parent)
    , m_minimumColumnWidth(std::max(1, minimumColumnWidth))
    , m_columnSpacing(std::max(0, columnSpacing))
    , m_rowSpacing(std::max(0, rowSpacing))
{
}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    // The layout owns its items, and QLayout does not delete them for a subclass.
    qDeleteAll(m_items);
}

int AdaptiveGridLayout::columnCount(int width) const
{
    // n columns need n widths but only n - 1 gaps, so one gap is added to the width first: with
    // columns of 100 and gaps of 10, 320 gives 330 / 110 = 3. The constructor's clamps keep the
    // divisor above zero.
    return std::max(1, (width + m_columnSpacing) / (m_minimumColumnWidth + m_columnSpacing));
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    // The caller owns the item taken out.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int AdaptiveGridLayout::count() const
{
    return int(m_items.size());
}

QSize AdaptiveGridLayout::minimumSize() const
{
    QSize widest;
    for (const QLayoutItem* item : m_items)
        widest = widest.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return QSize(std::max(widest.width(), m_minimumColumnWidth) + margins.left() + margins.right(),
        widest.height() + margins.top() + margins.bottom());
}

QSize AdaptiveGridLayout::sizeHint() const
{
    const int width = minimumSize().width();
    return QSize(width, heightForWidth(width));
}

bool AdaptiveGridLayout::hasHeightForWidth() const
{
    return true;
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

Qt::Orientations AdaptiveGridLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int columns = columnCount(area.width());
    // Fractional, so that rounding does not add up along the row.
    const double cellWidth = double(area.width() - (columns - 1) * m_columnSpacing) / columns;
    int top = area.top();
    for (qsizetype first = 0; first < m_items.size(); first += columns) {
        const qsizetype end = std::min(m_items.size(), first + columns);
        int rowHeight = 0;
        for (qsizetype i = first; i < end; ++i)
            rowHeight = std::max(rowHeight, m_items[i]->sizeHint().height());
        if (place) {
            for (qsizetype i = first; i < end; ++i) {
                const QSize size = m_items[i]->sizeHint();
                const double cellLeft = area.left() + double(i - first) * (cellWidth + m_columnSpacing);
                const int x = int(cellLeft + (cellWidth - size.width()) / 2);
                m_items[i]->setGeometry(QRect(QPoint(x, top + (rowHeight - size.height()) / 2), size));
            }
        }
        // No gap follows the last row: five items in two columns end their rows at 2, 4 and 5,
        // which gives two gaps.
        top += rowHeight + (end < m_items.size() ? m_rowSpacing : 0);
    }
    const QMargins margins = contentsMargins();
    return top - area.top() + margins.top() + margins.bottom();
}

} // namespace korvel
