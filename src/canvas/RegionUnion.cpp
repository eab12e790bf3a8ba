#include "canvas/RegionUnion.h"

#include "platform/BandScheduler.h"

#include <algorithm>
#include <limits>

namespace korvel::RegionUnion {

namespace {

// Rectangles swept on one thread at least, in one run of rows.
constexpr size_t kRunRects = 256;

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

// The bands of the region `kept` covers, top down, each a run of
// rectangles sharing their rows, left to right.
std::vector<QRect> sweep(std::vector<QRect>& kept)
{
    if (kept.empty())
        return {};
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
    return out;
}

// The rectangles of `rects` cut to rows [top, end), the empty left out.
std::vector<QRect> rowsOf(const std::vector<QRect>& rects, int top, int end)
{
    std::vector<QRect> cut;
    for (const QRect& r : rects) {
        const QRect within(QPoint(r.left(), std::max(r.top(), top)), QPoint(r.right(), std::min(r.bottom(), end - 1)));
        if (!r.isEmpty() && !within.isEmpty())
            cut.push_back(within);
    }
    return cut;
}

// Adds the bands `below` under those of `out`: the first of them joins the
// last of `out` when it starts where that ends with the same columns, as a
// sweep over both would have made it.
void append(std::vector<QRect>& out, const std::vector<QRect>& below)
{
    size_t skip = 0;
    if (!out.empty() && !below.empty() && out.back().bottom() + 1 == below.front().top()) {
        size_t last = out.size();
        while (last > 0 && out[last - 1].top() == out.back().top())
            --last;
        size_t first = 0;
        while (first < below.size() && below[first].top() == below.front().top())
            ++first;
        const auto sameSpan = [](const QRect& a, const QRect& b) { return a.left() == b.left() && a.right() == b.right(); };
        if (std::equal(out.begin() + qsizetype(last), out.end(), below.begin(), below.begin() + qsizetype(first), sameSpan)) {
            for (size_t k = last; k < out.size(); ++k)
                out[k].setBottom(below.front().bottom());
            skip = first;
        }
    }
    out.insert(out.end(), below.begin() + qsizetype(skip), below.end());
}

} // namespace

QRegion of(const std::vector<QRect>& rects)
{
    std::vector<QRect> out;
    if (rects.size() < kRunRects) {
        std::vector<QRect> kept;
        kept.reserve(rects.size());
        for (const QRect& r : rects)
            if (!r.isEmpty())
                kept.push_back(r);
        out = sweep(kept);
    } else {
        // Many rectangles are swept in runs of rows on all cores, cut where
        // as many rectangles start above as below, and joined.
        std::vector<int> tops;
        tops.reserve(rects.size());
        for (const QRect& r : rects)
            if (!r.isEmpty())
                tops.push_back(r.top());
        std::sort(tops.begin(), tops.end());
        const int runs = std::clamp(int(tops.size() / kRunRects), 1, BandScheduler::threadCount());
        std::vector<int> cuts{std::numeric_limits<int>::min()};
        for (int run = 1; run < runs; ++run)
            cuts.push_back(std::max(cuts.back(), tops[tops.size() * size_t(run) / size_t(runs)]));
        cuts.push_back(std::numeric_limits<int>::max());
        std::vector<std::vector<QRect>> swept(static_cast<size_t>(runs));
        BandScheduler::run(runs, [&](int run) {
            std::vector<QRect> cut = rowsOf(rects, cuts[size_t(run)], cuts[size_t(run) + 1]);
            swept[size_t(run)] = sweep(cut);
        });
        for (const std::vector<QRect>& bands : swept)
            append(out, bands);
    }
    if (out.size() == 1)
        return QRegion(out.front());
    QRegion region;
    region.setRects(out.data(), int(out.size()));
    return region;
}

} // namespace korvel::RegionUnion
