#include "render/HatchRasterizer.h"

#include "render/AffineMap.h"
#include "render/CoverageBlend.h"
#include "render/DevicePixels.h"
#include "render/PlaneDistance.h"
#include "render/RowRuns.h"
#include "render/ScratchBuffer.h"
#include "render/StrokeRasterizer.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {

namespace {

// Pixels coloured in one go: the coverage and its picture stay small
// however large the shape is on screen.
constexpr qint64 kChunkPixels = 1 << 18;

std::vector<QLineF>& sparePieces()
{
    thread_local std::vector<QLineF> spare;
    return spare;
}

// The larger and the smaller of two values, written as the processor's own
// max and min take them, so that the compiler makes no branch of them in the
// loops below, where which one wins changes from step to step.
double larger(double a, double b)
{
    return a > b ? a : b;
}

double smaller(double a, double b)
{
    return a < b ? a : b;
}

// One band in device pixels, walked along its longer direction ("along": y
// for a steep band, x for a shallow one) one pixel at a time, its ends cut
// square to that direction. Each step samples the band across at the
// middle of the part of the step it covers and spreads the cross-section
// over the pixels it overlaps: every band lays down its exact area, and
// each pixel's share depends only on the band and that pixel.
class DeviceBand {
public:
    // The band from device point `p` along the device vector `d`.
    DeviceBand(QPointF p, QPointF d, double halfWidth)
        : m_steep(std::abs(d.y()) >= std::abs(d.x()))
        , m_originAcross(m_steep ? p.x() : p.y())
        , m_originAlong(m_steep ? p.y() : p.x())
    {
        const double dAcross = m_steep ? d.x() : d.y();
        const double dAlong = m_steep ? d.y() : d.x();
        m_slope = dAcross / dAlong;
        m_halfSpan = halfWidth * planeLength(d) / std::abs(dAlong);
        if (m_halfSpan < 1)
            m_reach = int(2 * m_halfSpan) + 2;
        m_first = std::min(m_originAlong, m_originAlong + dAlong);
        m_last = std::max(m_originAlong, m_originAlong + dAlong);
        const double endAcross = m_originAcross + dAcross;
        const double low = std::min(m_originAcross, endAcross) - m_halfSpan;
        const double high = std::max(m_originAcross, endAcross) + m_halfSpan;
        m_left = m_steep ? low : m_first;
        m_right = m_steep ? high : m_last;
        m_top = m_steep ? m_first : low;
        m_bottom = m_steep ? m_last : high;
    }

    // The device box the band lies in.
    double left() const { return m_left; }
    double top() const { return m_top; }
    double right() const { return m_right; }
    double bottom() const { return m_bottom; }

    // Adds the band's coverage of the pixels of `area` (device pixels) into
    // `cells`, one float per pixel of `area`, row by row, with the columns
    // it lays coverage in to the runs of each row of `area`.
    void addTo(float* cells, RowRuns* runs, const QRect& area) const
    {
        if (m_steep)
            walk<true>(cells, runs, area);
        else
            walk<false>(cells, runs, area);
    }

private:
    // The walk for a steep band or a shallow one, each compiled on its own:
    // which way the cells lie is then no variable within the steps.
    template <bool Steep>
    void walk(float* cells, RowRuns* runs, const QRect& area) const
    {
        // The along and across ranges of `area`, in the band's own terms.
        const int alongFrom = Steep ? area.top() : area.left();
        const int alongTo = alongFrom + (Steep ? area.height() : area.width());
        const int acrossFrom = Steep ? area.left() : area.top();
        const int acrossTo = acrossFrom + (Steep ? area.width() : area.height());
        const qsizetype alongStride = Steep ? area.width() : 1;
        const qsizetype acrossStride = Steep ? 1 : area.width();

        double first = std::max(double(alongFrom), std::floor(m_first));
        double last = std::min(double(alongTo), std::ceil(m_last));
        // Only the steps whose cross-section can reach the area's across
        // range; a step more either way, as the pixels themselves decide.
        // A band wholly within that range, as most short pieces are, has
        // every step there.
        const double acrossMin = Steep ? m_left : m_top;
        const double acrossMax = Steep ? m_right : m_bottom;
        if (m_slope != 0 && (acrossMin < acrossFrom || acrossMax > acrossTo)) {
            const double inverse = 1 / m_slope;
            const double a = m_originAlong + (acrossFrom - m_halfSpan - 1 - m_originAcross) * inverse;
            const double b = m_originAlong + (acrossTo + m_halfSpan + 1 - m_originAcross) * inverse;
            first = std::max(first, std::floor(std::min(a, b)) - 1);
            last = std::min(last, std::ceil(std::max(a, b)) + 1);
        }
        if (!(first < last))
            return;
        const double acrossLow = acrossFrom;
        const double acrossHigh = acrossTo;
        for (int step = int(first); step < int(last); ++step) {
            // The stretch of the step the band covers, sampled at its middle:
            // a whole step, as all but the band's two ends are, comes out at
            // full weight and at step + 0.5 exactly. No branch tells the ends
            // apart: a short piece has nearly as many ends as whole steps.
            const double low = larger(double(step), m_first);
            const double high = smaller(double(step + 1), m_last);
            const double weight = high - low;
            if (!(weight > 0))
                continue;
            const double middle = (low + high) / 2;
            const double centre = m_originAcross + (middle - m_originAlong) * m_slope;
            // The cross-section, held to the area: within it both ends are at
            // least zero, so truncation rounds them down, and a compare up.
            const double from = smaller(larger(centre - m_halfSpan, acrossLow), acrossHigh);
            const double to = smaller(larger(centre + m_halfSpan, acrossLow), acrossHigh);
            const int pixelFrom = int(from);
            const int truncatedTo = int(to);
            const int pixelTo = truncatedTo + (to > truncatedTo);
            if (pixelFrom >= pixelTo)
                continue;
            if constexpr (Steep)
                runs[step - alongFrom].take(pixelFrom - acrossFrom, pixelTo - 1 - acrossFrom);
            // A thin band lays the same number of pixels at every step, those
            // past its cross-section or the area getting nothing (held to the
            // area's last pixel), so that how many it meets is no branch to
            // guess at each step.
            const int count = std::max(m_reach, pixelTo - pixelFrom);
            float* const line = cells + (step - alongFrom) * alongStride;
            for (int k = 0; k < count; ++k) {
                const int pixel = pixelFrom + k;
                const qsizetype at = std::min(pixel, acrossTo - 1) - acrossFrom;
                // Nothing, not less, for a pixel at or past the far end.
                const double left = pixel;
                const double share = larger(smaller(left + 1, to), left) - larger(left, from);
                line[at * acrossStride] += float(share * weight);
                if constexpr (!Steep)
                    runs[at].take(step - alongFrom, step - alongFrom);
            }
        }
    }

    bool m_steep;
    // The band's first end across and along: x and y for a steep band, y
    // and x for a shallow one.
    double m_originAcross;
    double m_originAlong;
    // Change across per unit along, and half the cross-section.
    double m_slope = 0;
    double m_halfSpan = 0;
    // The most pixels a cross-section under two pixels meets; 0 for a wider
    // one.
    int m_reach = 0;
    // The along range the band covers.
    double m_first = 0;
    double m_last = 0;
    double m_left = 0;
    double m_top = 0;
    double m_right = 0;
    double m_bottom = 0;
};

} // namespace

bool HatchRasterizer::canDraw(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device && device->devType() == QInternal::Image
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && StrokeRasterizer::canDraw(painter);
}

void HatchRasterizer::fill(QPainter& painter, std::initializer_list<const QList<QLineF>*> families, double width,
    const QColor& color)
{
    std::span<const QLineF> spans[2];
    size_t count = 0;
    for (const QList<QLineF>* lines : families)
        if (lines && count < std::size(spans))
            spans[count++] = std::span<const QLineF>(lines->constData(), size_t(lines->size()));
    fill(painter, {spans[0], spans[1]}, width, color);
}

void HatchRasterizer::fill(QPainter& painter, std::initializer_list<std::span<const QLineF>> families, double width,
    const QColor& color)
{
    const QTransform toDevice = painter.worldTransform();
    const double halfWidth = width * std::sqrt(std::abs(toDevice.determinant())) / 2;
    const QPaintDevice* device = painter.device();
    if (!device || !(halfWidth > 0) || color.alpha() == 0)
        return;
    const DevicePixels inDevice(painter);
    QRectF reach(0, 0, device->width(), device->height());
    if (painter.hasClipping())
        reach &= painter.clipBoundingRect();

    thread_local std::vector<DeviceBand> bands;
    bands.clear();
    // The box of the bands within reach, kept by its sides: a rectangle's
    // union and intersection are calls that ask after empty sides each time.
    double boxLeft = INFINITY;
    double boxTop = INFINITY;
    double boxRight = -INFINITY;
    double boxBottom = -INFINITY;
    const AffineMap map(toDevice);
    for (const std::span<const QLineF>& lines : families)
        for (const QLineF& line : lines) {
            // The direction by the transform's linear part alone: a partial
            // redraw moves the translation, whose rounding must not tip a
            // band at 45 degrees from walking down to walking across.
            const QPointF d(toDevice.m11() * line.dx() + toDevice.m21() * line.dy(),
                toDevice.m12() * line.dx() + toDevice.m22() * line.dy());
            if (d.isNull())
                continue;
            const DeviceBand band(map(line.p1()), d, halfWidth);
            if (!std::isfinite(band.left() + band.right() + band.top() + band.bottom()) || band.right() <= reach.left()
                || band.left() >= reach.right() || band.bottom() <= reach.top() || band.top() >= reach.bottom())
                continue;
            boxLeft = std::min(boxLeft, band.left());
            boxTop = std::min(boxTop, band.top());
            boxRight = std::max(boxRight, band.right());
            boxBottom = std::max(boxBottom, band.bottom());
            bands.push_back(band);
        }
    if (bands.empty()) {
        releaseScratch(bands);
        return;
    }
    const QRect area = (QRectF(QPointF(boxLeft, boxTop), QPointF(boxRight, boxBottom)) & reach).toAlignedRect()
        & QRect(0, 0, device->width(), device->height());
    if (area.isEmpty()) {
        releaseScratch(bands);
        return;
    }

    const int chunkRows = int(std::clamp(kChunkPixels / area.width(), qint64(1), qint64(area.height())));
    // Zero but within the runs of the chunk being drawn, which its blend
    // clears again.
    thread_local std::vector<float> cells;
    thread_local std::vector<RowRuns> runs;
    for (int top = area.top(); top <= area.bottom(); top += chunkRows) {
        const QRect chunk(area.left(), top, area.width(), std::min(chunkRows, area.bottom() + 1 - top));
        const size_t size = size_t(chunk.width()) * size_t(chunk.height());
        if (cells.size() < size)
            cells.resize(size, 0.f);
        runs.assign(size_t(chunk.height()), RowRuns());
        bool touched = false;
        for (const DeviceBand& band : bands)
            if (band.bottom() >= chunk.top() && band.top() <= chunk.bottom() + 1) {
                band.addTo(cells.data(), runs.data(), chunk);
                touched = true;
            }
        if (!touched)
            continue;
        CoverageBlend blend(painter, color, chunk);
        for (int r = 0; r < chunk.height(); ++r) {
            if (runs[size_t(r)].isEmpty())
                continue;
            float* const row = cells.data() + size_t(r) * size_t(chunk.width());
            for (const RowRuns::Run& run : runs[size_t(r)].ordered()) {
                blend.coverageRow(chunk.top() + r, chunk.left() + run.from, chunk.left() + run.to, row + run.from);
                std::fill(row + run.from, row + run.to, 0.f);
            }
        }
    }
    releaseScratch(bands);
}

HatchRasterizer::Pieces::Pieces()
{
    m_lines.swap(sparePieces());
    m_lines.clear();
}

HatchRasterizer::Pieces::~Pieces()
{
    releaseScratch(m_lines);
    sparePieces().swap(m_lines);
}

void HatchRasterizer::Pieces::add(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            moveTo(QPointF(e.x, e.y));
        else
            lineTo(QPointF(e.x, e.y));
    }
}

} // namespace korvel
