#include "canvas/UncoveredScroll.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace korvel {

namespace {

// Where `w` at `origin` takes the pixels, within `clip`.
QRegion area(const QWidget& w, QPoint origin, const QRegion& clip)
{
    const QRegion mask = w.mask();
    return clip & (mask.isEmpty() ? QRegion(QRect(origin, w.size())) : mask.translated(origin));
}

// The pixels that `w` at `origin` or a descendant of it paints whole.
void addOpaque(const QWidget& w, QPoint origin, const QRegion& clip, QRegion& opaque)
{
    const QRegion inside = area(w, origin, clip);
    if (inside.isEmpty())
        return;
    if (w.testAttribute(Qt::WA_OpaquePaintEvent)) {
        opaque += inside;
        return;
    }
    for (QObject* object : w.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && child->isVisible())
            addOpaque(*child, origin + child->pos(), inside, opaque);
    }
}

// The uncovered area on a grid through the edges of its rectangles, each
// cell wholly uncovered or not, to be cut into rectangles.
class CutGrid {
public:
    explicit CutGrid(const QRegion& area)
    {
        for (const QRect& r : area) {
            m_xs.push_back(r.left());
            m_xs.push_back(r.right() + 1);
            m_ys.push_back(r.top());
            m_ys.push_back(r.bottom() + 1);
        }
        for (std::vector<int>* edges : {&m_xs, &m_ys}) {
            std::sort(edges->begin(), edges->end());
            edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
        }
        m_columns = std::max<int>(int(m_xs.size()) - 1, 0);
        m_rows = std::max<int>(int(m_ys.size()) - 1, 0);
        m_free.assign(size_t(m_columns) * m_rows, false);
        m_horizontalCut.assign(size_t(m_columns) * (m_rows + 1), false);
        m_verticalCut.assign(size_t(m_columns + 1) * m_rows, false);
        for (const QRect& r : area) {
            const int left = index(m_xs, r.left());
            const int right = index(m_xs, r.right() + 1);
            for (int row = index(m_ys, r.top()); row < index(m_ys, r.bottom() + 1); ++row)
                for (int column = left; column < right; ++column)
                    m_free[cell(column, row)] = true;
        }
    }

    // Cuts the area into rectangles: from each inner corner of what covers
    // it, one of the corner's two edges is carried on to the next edge or
    // cut, the one whose strip the move `by` uncovers is smaller. Every
    // area left is then a rectangle whose edges lie on covers, the widget's
    // edge or the cheaper cuts.
    QList<QRect> cut(QPoint by)
    {
        for (int row = 1; row < m_rows; ++row)
            for (int column = 1; column < m_columns; ++column)
                cutCorner(column, row, by);
        return rectangles();
    }

private:
    static int index(const std::vector<int>& edges, int edge)
    {
        return int(std::lower_bound(edges.begin(), edges.end(), edge) - edges.begin());
    }
    size_t cell(int column, int row) const { return size_t(row) * m_columns + column; }
    bool isFree(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < m_columns && row < m_rows && m_free[cell(column, row)];
    }
    // Cut of line `line` (grid row edge) along column `column`, and of
    // line `line` (grid column edge) along row `row`.
    std::vector<bool>::reference horizontalCut(int line, int column) { return m_horizontalCut[size_t(line) * m_columns + column]; }
    std::vector<bool>::reference verticalCut(int line, int row) { return m_verticalCut[size_t(line) * m_rows + row]; }
    bool touchesCover(int column, int row) const
    {
        return !isFree(column - 1, row - 1) || !isFree(column, row - 1) || !isFree(column - 1, row) || !isFree(column, row);
    }

    // How many cells a cut along grid line `line` (a row edge when
    // `across`, else a column edge) from grid point `from` in direction
    // `step` runs past, up to a cover, the widget's edge or another cut,
    // and its length in pixels.
    std::pair<int, int> run(bool across, int line, int from, int step)
    {
        const std::vector<int>& edges = across ? m_xs : m_ys;
        int count = 0;
        int length = 0;
        for (int point = from;;) {
            const int cell = step > 0 ? point : point - 1;
            const bool open = across
                ? isFree(cell, line - 1) && isFree(cell, line) && !horizontalCut(line, cell)
                : isFree(line - 1, cell) && isFree(line, cell) && !verticalCut(line, cell);
            if (!open)
                break;
            ++count;
            length += edges[size_t(cell) + 1] - edges[size_t(cell)];
            point += step;
            const bool ends = across
                ? touchesCover(point, line) || verticalCut(point, line - 1) || verticalCut(point, line)
                : touchesCover(line, point) || horizontalCut(point, line - 1) || horizontalCut(point, line);
            if (ends)
                break;
        }
        return {count, length};
    }

    void cutCorner(int column, int row, QPoint by)
    {
        const bool cells[2][2] = {{isFree(column - 1, row - 1), isFree(column, row - 1)},
                                  {isFree(column - 1, row), isFree(column, row)}};
        if (cells[0][0] + cells[0][1] + cells[1][0] + cells[1][1] != 3)
            return;
        // Away from the covered cell.
        const int stepX = cells[0][0] && cells[1][0] ? -1 : 1;
        const int stepY = cells[0][0] && cells[0][1] ? -1 : 1;
        const auto [across, acrossLength] = run(true, row, column, stepX);
        const auto [down, downLength] = run(false, column, row, stepY);
        // A cut that reaches this corner already ends its angle.
        if (across == 0 || down == 0)
            return;
        if (qint64(acrossLength) * std::abs(by.y()) <= qint64(downLength) * std::abs(by.x())) {
            for (int i = 0, point = column; i < across; ++i, point += stepX)
                horizontalCut(row, stepX > 0 ? point : point - 1) = true;
        } else {
            for (int i = 0, point = row; i < down; ++i, point += stepY)
                verticalCut(column, stepY > 0 ? point : point - 1) = true;
        }
    }

    // The rectangles the cuts leave, each grown right then down over free
    // cells that no cut divides.
    QList<QRect> rectangles()
    {
        QList<QRect> rects;
        std::vector<bool> taken(m_free.size(), false);
        const auto open = [&](int column, int row) { return isFree(column, row) && !taken[cell(column, row)]; };
        for (int row = 0; row < m_rows; ++row)
            for (int column = 0; column < m_columns; ++column) {
                if (!open(column, row))
                    continue;
                int right = column + 1;
                while (open(right, row) && !verticalCut(right, row))
                    ++right;
                int bottom = row + 1;
                const auto extends = [&](int r) {
                    for (int c = column; c < right; ++c)
                        if (!open(c, r) || horizontalCut(r, c) || (c > column && verticalCut(c, r)))
                            return false;
                    return true;
                };
                while (bottom < m_rows && extends(bottom))
                    ++bottom;
                for (int r = row; r < bottom; ++r)
                    for (int c = column; c < right; ++c)
                        taken[cell(c, r)] = true;
                rects.append(QRect(QPoint(m_xs[column], m_ys[row]), QPoint(m_xs[right] - 1, m_ys[bottom] - 1)));
            }
        return rects;
    }

    std::vector<int> m_xs;
    std::vector<int> m_ys;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<bool> m_free;
    std::vector<bool> m_horizontalCut;
    std::vector<bool> m_verticalCut;
};

} // namespace

template <typename Visit>
void UncoveredScroll::forEachAbove(const QWidget& widget, Visit&& visit)
{
    // Where the widget whose siblings are looked at lies in `widget`.
    QPoint offset(0, 0);
    for (const QWidget* w = &widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            break;
        bool above = false;
        for (QObject* child : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(child);
            if (!sibling || sibling->isWindow() || !sibling->isVisible())
                continue;
            if (sibling == w) {
                above = true;
                continue;
            }
            if (above)
                visit(*sibling, sibling->pos() - offset - w->pos());
        }
        offset += w->pos();
    }
}

QRegion UncoveredScroll::coveredPart(const QWidget& widget)
{
    const QRegion whole(widget.rect());
    QRegion covered;
    forEachAbove(widget, [&](const QWidget& sibling, QPoint origin) { covered += area(sibling, origin, whole); });
    return covered;
}

QRegion UncoveredScroll::opaquePart(const QWidget& widget)
{
    const QRegion whole(widget.rect());
    QRegion opaque;
    forEachAbove(widget, [&](const QWidget& sibling, QPoint origin) { addOpaque(sibling, origin, whole, opaque); });
    return opaque;
}

QRegion UncoveredScroll::showingPart(const QWidget& widget)
{
    return coveredPart(widget) - opaquePart(widget);
}

QRegion UncoveredScroll::visibleArea(const QWidget& widget)
{
    return QRegion(widget.rect()) - opaquePart(widget);
}

QList<QRect> UncoveredScroll::scrollRects(const QRegion& whole, const QRegion& covered, QPoint by)
{
    return CutGrid(whole - covered).cut(by);
}

void UncoveredScroll::scroll(QWidget& widget, QPoint by, const QRegion& unmoved)
{
    const QRegion covered = coveredPart(widget) + (unmoved & widget.rect());
    if (covered.isEmpty()) {
        widget.scroll(by.x(), by.y(), widget.rect());
        return;
    }
    for (const QRect& rect : scrollRects(QRegion(widget.rect()), covered, by))
        widget.scroll(by.x(), by.y(), rect);
    widget.update(covered - opaquePart(widget));
}

} // namespace korvel
