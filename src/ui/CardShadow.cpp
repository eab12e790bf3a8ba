#include "ui/CardShadow.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {

namespace {

// One pass of a running-sum box blur of `radius` over an 8-bit line.
void boxBlurLine(uchar* line, int count, int step, int radius, std::vector<int>& buffer)
{
    buffer.assign(count, 0);
    for (int i = 0; i < count; ++i)
        buffer[i] = line[i * step];
    const int width = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? buffer[i] : 0;
    for (int i = 0; i < count; ++i) {
        line[i * step] = uchar(sum / width);
        const int leaving = i - radius;
        const int entering = i + radius + 1;
        sum += (entering < count ? buffer[entering] : 0) - (leaving >= 0 ? buffer[leaving] : 0);
    }
}

// Three box passes each way come close to a Gaussian of sigma `radius`.
void blurAlpha(QImage& alpha, int radius)
{
    if (radius < 1)
        return;
    std::vector<int> buffer;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < alpha.height(); ++y)
            boxBlurLine(alpha.scanLine(y), alpha.width(), 1, radius, buffer);
        const int stride = int(alpha.bytesPerLine());
        for (int x = 0; x < alpha.width(); ++x)
            boxBlurLine(alpha.bits() + x, alpha.height(), stride, radius, buffer);
    }
}

} // namespace

CardShadow::CardShadow(double radius, double opacity, double blur, double offsetY)
    : m_radius(radius)
    , m_opacity(opacity)
    , m_blur(blur)
    , m_offsetY(offsetY)
{
}

int CardShadow::spread() const
{
    return int(std::ceil(m_blur * 1.5));
}

CanvasView::Shadow CardShadow::castBy(const QRect& card, const QRegion& hidden, qreal devicePixelRatio)
{
    if (m_image.isNull() || m_cardSize != card.size() || m_image.devicePixelRatio() != devicePixelRatio) {
        m_image = render(card.size(), m_radius, m_opacity, m_blur, devicePixelRatio);
        m_cardSize = card.size();
        m_coloured = colouredRect(m_image);
    }
    const int s = spread();
    const QPoint at = card.topLeft() + QPoint(-s, -s + int(std::lround(m_offsetY)));
    return {at, m_image, QRegion(m_coloured.translated(at)) - hidden.translated(card.topLeft())};
}

QImage CardShadow::render(QSize size, double radius, double opacity, double blur, qreal devicePixelRatio)
{
    const int spread = int(std::ceil(blur * 1.5));
    const QSize full = (size + QSize(2 * spread, 2 * spread)) * devicePixelRatio;
    QImage alpha(full, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(std::lround(opacity * 255))));
        painter.drawRoundedRect(QRectF(QPointF(spread, spread), QSizeF(size)), radius, radius);
    }
    // The blur radius of the look is about two standard deviations.
    blurAlpha(alpha, int(std::lround(blur / 2 * devicePixelRatio)));
    QImage shadow = alpha.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(devicePixelRatio);
    return shadow;
}

QRect CardShadow::colouredRect(const QImage& shadow)
{
    // The smallest rectangle around the pixels the blur reached. A rectangle,
    // not their exact outline: every edge of what lies over the canvas cuts
    // the strips a pan moves into more rectangles, and each paints a strip
    // of its own.
    int top = shadow.height();
    int bottom = -1;
    int left = shadow.width();
    int right = -1;
    for (int y = 0; y < shadow.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shadow.constScanLine(y));
        int first = 0;
        while (first < shadow.width() && qAlpha(line[first]) == 0)
            ++first;
        if (first == shadow.width())
            continue;
        int last = shadow.width() - 1;
        while (qAlpha(line[last]) == 0)
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0)
        return {};
    const qreal ratio = shadow.devicePixelRatio();
    return QRectF(left / ratio, top / ratio, (right - left + 1) / ratio, (bottom - top + 1) / ratio).toAlignedRect();
}

} // namespace korvel
