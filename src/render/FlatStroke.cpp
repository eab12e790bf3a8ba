#include "render/FlatStroke.h"

#include "render/CurveFlattener.h"
#include "render/PlaneDistance.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Points per run of a long stroke.
constexpr qsizetype kRunPoints = 256;

} // namespace

FlatStroke::FlatStroke(double tolerance)
    : m_tolerance(tolerance)
    , m_limit(tolerance * tolerance)
{
}

void FlatStroke::reserve(qsizetype points)
{
    m_points.reserve(size_t(std::max<qsizetype>(0, points)));
}

QPointF FlatStroke::last() const
{
    return m_pending ? *m_pending : m_points.back();
}

void FlatStroke::endSubpath()
{
    if (m_pending)
        m_points.push_back(*m_pending);
    m_pending.reset();
}

void FlatStroke::moveTo(QPointF p)
{
    endSubpath();
    // A subpath of one point draws nothing; the next one replaces it.
    if (!m_starts.empty() && m_starts.back() + 1 == qsizetype(m_points.size())) {
        m_points.back() = p;
        return;
    }
    m_starts.push_back(quint32(m_points.size()));
    m_points.push_back(p);
}

void FlatStroke::lineTo(QPointF p)
{
    if (m_starts.empty())
        moveTo(QPointF());
    if (p == last())
        return;
    const QPointF d = p - m_points.back();
    if (d.x() * d.x() + d.y() * d.y() > m_limit) {
        m_points.push_back(p);
        m_pending.reset();
    } else {
        m_pending = p;
    }
}

void FlatStroke::quadTo(QPointF control, QPointF to)
{
    if (m_starts.empty())
        moveTo(QPointF());
    const QPointF from = last();
    if (from == control && control == to)
        return;
    cubicTo(QPointF((from.x() + 2 * control.x()) / 3, (from.y() + 2 * control.y()) / 3),
        QPointF((to.x() + 2 * control.x()) / 3, (to.y() + 2 * control.y()) / 3), to);
}

void FlatStroke::cubicTo(QPointF control1, QPointF control2, QPointF to)
{
    if (m_starts.empty())
        moveTo(QPointF());
    const QPointF from = last();
    if (from == control1 && control1 == control2 && control2 == to)
        return;
    CurveFlattener::flattenCubic(from, control1, control2, to, m_tolerance, *this);
}

void FlatStroke::addPath(const QPainterPath& path)
{
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            moveTo(e);
            break;
        case QPainterPath::LineToElement:
            lineTo(e);
            break;
        case QPainterPath::CurveToElement:
            cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

void FlatStroke::compact()
{
    if (m_points.empty() || !(m_tolerance > 0))
        return;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY, reach = 0;
    for (const QPointF& p : m_points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        reach = std::max({reach, std::fabs(p.x()), std::fabs(p.y())});
    }
    // Rounded to the nearest step, a point moves by at most half a step on
    // each axis.
    const double step = m_tolerance / 16;
    if ((right - left) / step <= 65535 && (bottom - top) / step <= 65535) {
        m_origin = QPointF(left, top);
        m_step = step;
        m_steps.reserve(m_points.size());
        for (const QPointF& p : m_points)
            m_steps.push_back({quint16(std::lround((p.x() - left) / step)), quint16(std::lround((p.y() - top) / step))});
        std::vector<QPointF>().swap(m_points);
        return;
    }
    // A float rounds by at most 2^-24 of its size. Points are relative to
    // their element, so this holds for any element placed anywhere that is
    // not itself hundreds of thousands of units wide.
    if (reach <= m_tolerance * std::exp2(20)) {
        m_floats.reserve(m_points.size());
        for (const QPointF& p : m_points)
            m_floats.push_back({float(p.x()), float(p.y())});
        std::vector<QPointF>().swap(m_points);
        return;
    }
    m_points.shrink_to_fit();
}

void FlatStroke::finish(const QList<double>& dashes, qsizetype limit)
{
    endSubpath();
    m_count = qsizetype(m_points.size());
    // Kept with the shape for as long as the zoom stays: no room to spare.
    compact();
    m_starts.shrink_to_fit();
    const double dash = dashes.size() == 2 ? dashes[0] : 0;
    const double gap = dashes.size() == 2 ? dashes[1] : 0;
    const double period = dash + gap;
    // Cleared once the dashes pass the limit: the pattern is not walked
    // further (a piece of endless length would never end).
    bool patterned = dash > 0 && gap > 0 && std::isfinite(period);
    DashSplitter::Walk walk(dash, gap);
    double total = 0;
    const qsizetype count = m_count;
    m_runs.clear();
    m_singleWalk.reset();
    m_runs.reserve(size_t(count / kRunPoints + 1));
    auto next = m_starts.cbegin();
    for (qsizetype from = 0; from < count; from += kRunPoints) {
        const qsizetype to = std::min(count, from + kRunPoints);
        Run run{from, to, {}, walk};
        double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
        for (qsizetype i = std::max<qsizetype>(0, from - 1); i < to; ++i) {
            const QPointF p = at(i);
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
            if (!patterned || i < from)
                continue;
            if (next != m_starts.cend() && *next == i) {
                ++next;
                walk.restart();
                total += 1;
            } else {
                const QPointF a = at(i - 1);
                total += planeLength(p - a) / period;
                if (total <= double(limit))
                    walk.along(a, p, static_cast<QPainterPath*>(nullptr));
            }
            patterned = total <= double(limit);
        }
        run.box = QRectF(QPointF(left, top), QPointF(right, bottom));
        m_runs.push_back(run);
    }
    m_dashed = patterned;
    // A stroke of one run, as nearly all are, is drawn whole from its
    // first point: its run is kept in place rather than in a list.
    if (m_runs.size() == 1) {
        m_singleWalk = m_runs.front().walk;
        std::vector<Run>().swap(m_runs);
    }
}

QPainterPath FlatStroke::path(const QRectF& area, double margin) const
{
    QPainterPath result;
    trace(area, margin, result);
    return result;
}

} // namespace korvel
