#include "ui/BoxRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace korvel {

namespace {

struct Step {
    int at;
    double by;
};

// The changes of a span's per-pixel coverage along one axis: the coverage
// of pixel i is the sum of the steps at or before i. Up to four steps.
int coverageSteps(double from, double to, int count, std::array<Step, 4>& steps)
{
    from = std::clamp(from, 0.0, double(count));
    to = std::clamp(to, 0.0, double(count));
    if (!(to > from))
        return 0;
    const int first = std::min(int(from), count - 1);
    const int last = std::min(int(std::ceil(to)) - 1, count - 1);
    const auto covered = [&](int i) { return std::min(to, i + 1.0) - std::max(from, double(i)); };
    if (first == last) {
        const double c = covered(first);
        steps[0] = {first, c};
        steps[1] = {first + 1, -c};
        return 2;
    }
    const double head = covered(first);
    const double tail = covered(last);
    int n = 0;
    steps[n++] = {first, head};
    steps[n++] = {first + 1, 1 - head};
    steps[n++] = {last, tail - 1};
    steps[n++] = {last + 1, -tail};
    return n;
}

} // namespace

BoxRaster::BoxRaster(QSize pixels)
    : m_width(std::max(1, pixels.width()))
    , m_height(std::max(1, pixels.height()))
    , m_table(size_t(m_width + 1) * size_t(m_height + 1), 0.0)
{
}

void BoxRaster::add(const QRectF& box)
{
    accumulate(box, 1);
}

void BoxRaster::remove(const QRectF& box)
{
    accumulate(box, -1);
}

void BoxRaster::accumulate(const QRectF& box, double weight)
{
    std::array<Step, 4> xs;
    std::array<Step, 4> ys;
    const int nx = coverageSteps(box.left(), box.right(), m_width, xs);
    const int ny = coverageSteps(box.top(), box.bottom(), m_height, ys);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            m_table[size_t(ys[j].at) * size_t(m_width + 1) + size_t(xs[i].at)] += weight * xs[i].by * ys[j].by;
    // The last step of each axis lies one past the pixels it covers.
    if (nx > 0 && ny > 0)
        m_changed |= QRect(QPoint(xs[0].at, ys[0].at), QPoint(xs[nx - 1].at - 1, ys[ny - 1].at - 1));
}

QImage BoxRaster::image(double opacity)
{
    QImage out(m_width, m_height, QImage::Format_Alpha8);
    paint(out, opacity, out.rect());
    m_changed = QRect();
    return out;
}

QRect BoxRaster::refresh(QImage& image, double opacity)
{
    const QRect changed = std::exchange(m_changed, QRect()) & image.rect();
    if (!changed.isEmpty())
        paint(image, opacity, changed);
    return changed;
}

void BoxRaster::paint(QImage& out, double opacity, const QRect& area) const
{
    // A pixel covered by n whole layers of `opacity` and a part f of one
    // more lets (1 - opacity)^n (1 - opacity f) of what lies under it through.
    const double through = std::log2(std::max(1e-6, 1 - opacity));
    // Summing is cheap; turning coverage into opacity is not, so only the
    // pixels of the area are worked out.
    std::vector<double> column(size_t(area.right() + 1), 0.0);
    for (int y = 0; y <= area.bottom(); ++y) {
        uchar* line = out.scanLine(y);
        const double* row = m_table.data() + size_t(y) * size_t(m_width + 1);
        double running = 0;
        for (int x = 0; x <= area.right(); ++x) {
            column[size_t(x)] += row[x];
            running += column[size_t(x)];
            if (y < area.top() || x < area.left())
                continue;
            const double k = std::max(0.0, running);
            const double whole = std::floor(k + 1e-6);
            const double part = std::max(0.0, k - whole);
            const double alpha = k < 1e-4 ? 0 : 1 - std::exp2(through * whole) * (1 - opacity * part);
            line[x] = uchar(alpha * 255 + 0.5);
        }
    }
}

} // namespace korvel
