/*
 * Gathers polygon corners in device pixels and fills them strip by strip through CoverageCells.
 * Polygons maps each corner as it is added and keeps one flat array of points, the index just past
 * each polygon's last point, and the joint bounds. fill does not check the limits itself, so
 * fits() has to be asked first. It cuts the bounds to the device and clip, then lays and paints
 * the edges reaching each strip.
 */
#include "render/PolygonRasterizer.h"

#include "render/CoverageCells.h"
#include "render/DevicePixels.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <utility>

namespace korvel {

namespace {

// Device rows filled at once; strips sit at whole multiples of it.
constexpr int kStripRows = 64;

// Most corners filled here, over all polygons.
constexpr size_t kMostPoints = 4096;


// Corners and ends a thread keeps between draws, up to as many as are ever
// filled here: a small element's polygons then take no allocation.
constexpr size_t kKeptCorners = kMostPoints;

struct SpareCorners {
    std::vector<QPointF> points;
    std::vector<size_t> ends;
};

SpareCorners& spareCorners()
{
    thread_local SpareCorners spare;
    return spare;
}

} // namespace

PolygonRasterizer::Polygons::Polygons(const QTransform& toDevice)
    : m_toDevice(toDevice)
{
    // The swap leaves this object's empty vectors with the thread, so a second Polygons alive at
    // the same time gets storage of its own. Clearing drops the previous draw's corners but keeps
    // their capacity.
    m_points.swap(spareCorners().points);
    m_ends.swap(spareCorners().ends);
    m_points.clear();
    m_ends.clear();
}

PolygonRasterizer::Polygons::~Polygons()
{
    // Buffers grown past the limit are freed with the object, so one huge path does not hold its
    // memory for as long as the thread lives.
    if (m_points.capacity() > kKeptCorners || m_ends.capacity() > kKeptCorners)
        return;
    m_points.swap(spareCorners().points);
    m_ends.swap(spareCorners().ends);
}

void PolygonRasterizer::Polygons::add(const QPainterPath& path)
{
    const int count = path.elementCount();
    m_points.reserve(m_points.size() + size_t(count));
    double left = m_bounds.isNull() ? INFINITY : m_bounds.left();
    double top = m_bounds.isNull() ? INFINITY : m_bounds.top();
    double right = m_bounds.isNull() ? -INFINITY : m_bounds.right();
    double bottom = m_bounds.isNull() ? -INFINITY : m_bounds.bottom();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A move ends the polygon before it. The comparison keeps an empty polygon from being
        // recorded, since fill reads the first and last point of each. Two triangles, each a move
        // and two lines, give ends 3 and 6.
        if (e.isMoveTo() && !m_points.empty() && (m_ends.empty() || m_ends.back() != m_points.size()))
            m_ends.push_back(m_points.size());
        const QPointF p = m_toDevice(QPointF(e.x, e.y));
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        m_points.push_back(p);
    }
    if (!m_points.empty() && (m_ends.empty() || m_ends.back() != m_points.size()))
        m_ends.push_back(m_points.size());
    if (!m_points.empty())
        m_bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
}

void PolygonRasterizer::Polygons::addClosed(const QPolygonF& polygon, QPointF offset)
{
    if (polygon.isEmpty())
        return;
    double left = m_bounds.isNull() ? INFINITY : m_bounds.left();
    double top = m_bounds.isNull() ? INFINITY : m_bounds.top();
    double right = m_bounds.isNull() ? -INFINITY : m_bounds.right();
    double bottom = m_bounds.isNull() ? -INFINITY : m_bounds.bottom();
    for (const QPointF& corner : polygon) {
        const QPointF p = m_toDevice(corner + offset);
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        m_points.push_back(p);
    }
    // The closing corner counts toward fits(): an open triangle stores four points, while a
    // polygon already closed gains none.
    if (polygon.last() != polygon.first())
        m_points.push_back(m_toDevice(polygon.first() + offset));
    m_ends.push_back(m_points.size());
    m_bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool PolygonRasterizer::Polygons::fits() const
{
    // This is the area of the joint bounds, gaps included, so two tiny dots 200 pixels apart both
    // across and down do not fit.
    const double area = m_bounds.width() * m_bounds.height();
    return m_points.size() <= kMostPoints && std::isfinite(area) && area <= kMostPixels;
}

void PolygonRasterizer::fill(QPainter& painter, const Polygons& polygons, const QColor& color)
{
    const QPaintDevice* device = painter.device();
    if (!device || color.alpha() == 0 || polygons.m_points.empty())
        return;
    const DevicePixels inDevice(painter);
    QRectF reach(0, 0, device->width(), device->height());
    if (painter.hasClipping())
        reach &= painter.clipBoundingRect();
    // Rounded outward to keep partly covered edge pixels: bounds from 10.3 to 20.6 take pixels 10
    // to 20.
    const QRect area = (polygons.m_bounds & reach).toAlignedRect() & QRect(0, 0, device->width(), device->height());
    if (area.isEmpty())
        return;
    thread_local CoverageCells coverage;
    // Each polygon's rows, found once for all strips: a strip then lays
    // the edges of those reaching it straight from the kept corners.
    thread_local std::vector<std::pair<double, double>> heights;
    heights.clear();
    size_t start = 0;
    for (const size_t end : polygons.m_ends) {
        double high = INFINITY;
        double low = -INFINITY;
        for (size_t i = start; i < end; ++i) {
            high = std::min(high, polygons.m_points[i].y());
            low = std::max(low, polygons.m_points[i].y());
        }
        heights.emplace_back(high, low);
        start = end;
    }
    const QPointF* const points = polygons.m_points.data();
    // Rows 70 to 200 are filled as 70 to 127, 128 to 191 and 192 to 200: the first strip starts at
    // 64 but is cut to the area.
    for (int stripTop = int(std::floor(double(area.top()) / kStripRows)) * kStripRows; stripTop <= area.bottom();
         stripTop += kStripRows) {
        const int top = std::max(stripTop, area.top());
        const int rows = std::min(stripTop + kStripRows, area.bottom() + 1) - top;
        const QPointF origin(area.left(), top);
        coverage.reset(area.width(), rows);
        size_t from = 0;
        for (size_t k = 0; k < polygons.m_ends.size(); ++k) {
            const size_t end = polygons.m_ends[k];
            // A polygon wholly above or below the strip leaves nothing in it.
            if (heights[k].second - origin.y() > 0 && heights[k].first - origin.y() < rows) {
                for (size_t i = from; i + 1 < end; ++i)
                    coverage.edge(points[i] - origin, points[i + 1] - origin);
                // Closes a polygon left open; where the last corner repeats the first, this edge
                // has no length.
                coverage.edge(points[end - 1] - origin, points[from] - origin);
            }
            from = end;
        }
        // One paint serves the whole strip, so polygons meeting in a pixel share its coverage
        // instead of being blended one over another.
        coverage.paint(painter, QPoint(area.left(), top), color);
    }
}

} // namespace korvel
