#pragma once

#include "render/DashSplitter.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <optional>
#include <vector>

namespace korvel {

// A stroke as straight pieces, the points of all its subpaths in one array.
// Curves are flattened within a tolerance as they come, and each point
// within the tolerance of the point kept before it merges into it (a subpath
// keeps its first and last points), so a stroke of a million points costs
// what the device can show and no painter path of the whole is ever built.
class FlatStroke {
public:
    // Longer strokes come cut to the area drawn.
    static constexpr qsizetype kCutPoints = 4096;

    explicit FlatStroke(double tolerance = 0);

    // Built as a painter path would be, with the same points: a quadratic
    // curve is the cubic Qt stores for it, and a curve whose points all
    // coincide or a line to where the stroke already is adds nothing.
    void reserve(qsizetype points);
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void quadTo(QPointF control, QPointF to);
    void cubicTo(QPointF control1, QPointF control2, QPointF to);
    void addPath(const QPainterPath& path);

    // Ends the building. With a dash and a gap, the stroke comes in its
    // dashes, each subpath starting the pattern afresh, unless there would
    // be more than `limit` of them.
    void finish(const QList<double>& dashes, qsizetype limit);
    bool isDashed() const { return m_dashed; }
    qsizetype pointCount() const { return m_count; }

    // The pieces as a path of their own. A long stroke comes cut to the
    // pieces that pass within `margin` of `area`, as runs that start and end
    // beyond it, so the pixels inside `area` are those of the whole, and
    // every dash keeps its place whatever the cut.
    QPainterPath path(const QRectF& area, double margin) const;
    // The same pieces handed to `sink` (anything with moveTo and lineTo)
    // rather than made into a path.
    template <class Sink>
    void trace(const QRectF& area, double margin, Sink& sink) const;

private:
    // A run of points and the box of them with the point before, so that
    // cutting visits only the runs near the area; with where the dash
    // pattern stands at its first point.
    struct Run {
        qsizetype from = 0;
        qsizetype to = 0;
        QRectF box;
        DashSplitter::Walk walk;
    };

    QPointF last() const;
    void endSubpath();
    // Keeps the points in the smallest form that holds each within a
    // sixteenth of the tolerance (a fraction of a device pixel, so nothing
    // drawn moves): steps of that size from the stroke's corner in 16 bits,
    // else floats, else doubles. A finished stroke is kept for as long as
    // the zoom stays, for every element of the drawing.
    void compact();
    QPointF at(qsizetype i) const
    {
        if (!m_steps.empty()) {
            const StepPoint& p = m_steps[size_t(i)];
            return QPointF(m_origin.x() + p.x * m_step, m_origin.y() + p.y * m_step);
        }
        if (!m_floats.empty()) {
            const FloatPoint& p = m_floats[size_t(i)];
            return QPointF(double(p.x), double(p.y));
        }
        return m_points[size_t(i)];
    }

    struct FloatPoint {
        float x;
        float y;
    };
    struct StepPoint {
        quint16 x;
        quint16 y;
    };

    double m_tolerance;
    double m_limit;
    // The points while the stroke is built, and after unless they are
    // kept in one of the smaller forms.
    std::vector<QPointF> m_points;
    std::vector<FloatPoint> m_floats;
    std::vector<StepPoint> m_steps;
    QPointF m_origin;
    double m_step = 0;
    qsizetype m_count = 0;
    // The index of each subpath's first point, ascending.
    std::vector<quint32> m_starts;
    std::optional<QPointF> m_pending;
    std::vector<Run> m_runs;
    // A stroke of one run, as nearly all are, keeps only where the dash
    // pattern stands at its first point: the run is all its points.
    std::optional<DashSplitter::Walk> m_singleWalk;
    bool m_dashed = false;
};

template <class Sink>
void FlatStroke::trace(const QRectF& area, double margin, Sink& sink) const
{
    const bool whole = m_count <= kCutPoints;
    const QRectF reach = area.adjusted(-margin, -margin, margin, margin);
    const auto meets = [&](double x0, double y0, double x1, double y1) {
        return whole || (x1 >= reach.left() && x0 <= reach.right() && y1 >= reach.top() && y0 <= reach.bottom());
    };
    // The last piece added: a piece right after it goes on from it.
    qsizetype lastKept = -2;
    const std::optional<Run> single
        = m_singleWalk ? std::optional<Run>(Run{0, m_count, QRectF(), *m_singleWalk}) : std::nullopt;
    const Run* const first = single ? &*single : m_runs.data();
    const Run* const end = single ? first + 1 : first + m_runs.size();
    for (const Run* each = first; each != end; ++each) {
        const Run& run = *each;
        if (!meets(run.box.left(), run.box.top(), run.box.right(), run.box.bottom()))
            continue;
        DashSplitter::Walk walk = run.walk;
        auto next = std::lower_bound(m_starts.cbegin(), m_starts.cend(), run.from);
        QPointF previous = run.from > 0 ? at(run.from - 1) : QPointF();
        for (qsizetype i = run.from; i < run.to; ++i) {
            const QPointF p = at(i);
            if (next != m_starts.cend() && *next == i) {
                ++next;
                walk.restart();
                previous = p;
                continue;
            }
            if (meets(std::min(previous.x(), p.x()), std::min(previous.y(), p.y()), std::max(previous.x(), p.x()),
                    std::max(previous.y(), p.y()))) {
                if (lastKept != i - 1)
                    sink.moveTo(previous);
                if (m_dashed)
                    walk.along(previous, p, &sink);
                else
                    sink.lineTo(p);
                lastKept = i;
            } else if (m_dashed) {
                walk.along(previous, p, static_cast<Sink*>(nullptr));
            }
            previous = p;
        }
    }
}

} // namespace korvel
