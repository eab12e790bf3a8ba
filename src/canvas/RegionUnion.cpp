#include "canvas/RegionUnion.h"

#include <algorithm>

namespace korvel::RegionUnion {

namespace {

// Columns [from, to) of a band of rows, and the row a rectangle ends before.
struct Span {
    int from = 0;
    int to = 0;
    int end = 0;
};

bool sameColumns(const std::vector<Span>& a, const std::vector<Span>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const Span& x, const Span& y) { return x.from == y.from && x.to == y.to; });
}

} // namespace

QRegion of(const std::vector<QRect>& rects)
{
    std::vector<QRect> kept;
    kept.reserve(rects.size());
    for (const QRect& r : rects)
        if (!r.isEmpty())
            kept.push_back(r);
    if (kept.size() <= 1)
        return kept.empty() ? QRegion() : QRegion(kept.front());
    std::sort(kept.begin(), kept.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    // Every row where a rectangle starts or ends bounds a band in which the
    // covered columns stay the same.
    std::vector<int> rows;
    rows.reserve(2 * kept.size());
    for (const QRect& r : kept) {
        rows.push_back(r.top());
        rows.push_back(r.bottom() + 1);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    // The rectangles crossing the band, by their left edge.
    std::vector<Span> active;
    // The merged columns of the band being grown, and its rows.
    std::vector<Span> band;
    std::vector<Span> next;
    int bandTop = 0;
    int bandEnd = 0;
    std::vector<QRect> out;
    const auto flush = [&] {
        for (const Span& s : band)
            out.emplace_back(QPoint(s.from, bandTop), QPoint(s.to - 1, bandEnd - 1));
        band.clear();
    };
    size_t added = 0;
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const int top = rows[k];
        const int end = rows[k + 1];
        std::erase_if(active, [top](const Span& s) { return s.end <= top; });
        for (; added < kept.size() && kept[added].top() == top; ++added) {
            const QRect& r = kept[added];
            const Span span{r.left(), r.right() + 1, r.bottom() + 1};
            active.insert(std::upper_bound(active.begin(), active.end(), span,
                              [](const Span& a, const Span& b) { return a.from < b.from; }),
                span);
        }
        // Columns that overlap or touch join, as in a region.
        next.clear();
        for (const Span& s : active) {
            if (!next.empty() && s.from <= next.back().to)
                next.back().to = std::max(next.back().to, s.to);
            else
                next.push_back({s.from, s.to, 0});
        }
        // A band with the columns of the one just above it grows that one.
        if (!band.empty() && bandEnd == top && sameColumns(band, next)) {
            bandEnd = end;
            continue;
        }
        flush();
        std::swap(band, next);
        bandTop = top;
        bandEnd = end;
    }
    flush();
    QRegion region;
    region.setRects(out.data(), int(out.size()));
    return region;
}

} // namespace korvel::RegionUnion
